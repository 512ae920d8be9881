# Run by cpack once it has written the packages (CPACK_POST_BUILD_SCRIPTS). cpack's -dbgsym
# packages list their files in md5sums under the staging paths and carry no documentation, which
# dpkg and lintian refuse; this rebuilds each one as Debian's own are: md5sums by the paths in
# the package, and /usr/share/doc/<package>-dbgsym a link to the documentation of the package
# whose binaries it belongs to (which it depends on at the same version).
list(GET CPACK_PACKAGE_FILES 0 talvo_first_package)
get_filename_component(talvo_out "${talvo_first_package}" DIRECTORY)
file(GLOB talvo_ddebs "${talvo_out}/*.ddeb")
foreach(ddeb IN LISTS talvo_ddebs)
  set(dir "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-repack")
  file(REMOVE_RECURSE "${dir}")
  execute_process(COMMAND dpkg-deb -R "${ddeb}" "${dir}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb -f "${ddeb}" Package OUTPUT_VARIABLE package
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "-dbgsym$" "" owner "${package}")
  file(MAKE_DIRECTORY "${dir}/usr/share/doc")
  file(CREATE_LINK "${owner}" "${dir}/usr/share/doc/${package}" SYMBOLIC)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/usr/*")
  set(sums "")
  foreach(f IN LISTS files)
    if(NOT IS_SYMLINK "${dir}/${f}")
      file(MD5 "${dir}/${f}" sum)
      string(APPEND sums "${sum}  ${f}\n")
    endif()
  endforeach()
  file(WRITE "${dir}/DEBIAN/md5sums" "${sums}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b "${dir}" "${ddeb}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${dir}")
endforeach()
