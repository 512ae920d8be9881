# Code generated at build time from the public headers.
#
# talvo_generated: link it to include "talvo_gen/RecordMembers.h", the member table of every
# API record (cmake/gen_records.py writes it from include/talvo/TALVOApiStruct.h). Linking
# it also makes the target wait for talvo_record_check, which compiles the proof that the
# table covers every record exactly: a record the generator misreads fails the build.
# A plain find_program: a FindPython3 result here would change how pybind11 finds Python.
find_program(TALVO_PYTHON3 python3 REQUIRED)

set(TALVO_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
set(talvo_record_members ${TALVO_GENERATED_DIR}/talvo_gen/RecordMembers.h)
set(talvo_record_check ${TALVO_GENERATED_DIR}/talvo_gen/RecordMembersCheck.cpp)
add_custom_command(
  OUTPUT ${talvo_record_members} ${talvo_record_check}
  COMMAND ${TALVO_PYTHON3} ${PROJECT_SOURCE_DIR}/cmake/gen_records.py
          ${PROJECT_SOURCE_DIR}/include/talvo/TALVOApiStruct.h ${TALVO_GENERATED_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/gen_records.py
          ${PROJECT_SOURCE_DIR}/include/talvo/TALVOApiStruct.h
  COMMENT "Generating the record member table"
  VERBATIM)

add_library(talvo_record_check OBJECT ${talvo_record_check} ${talvo_record_members})
target_include_directories(talvo_record_check PRIVATE ${PROJECT_SOURCE_DIR}/include
                           ${TALVO_GENERATED_DIR})

add_library(talvo_generated INTERFACE)
target_include_directories(talvo_generated INTERFACE $<BUILD_INTERFACE:${TALVO_GENERATED_DIR}>)
add_dependencies(talvo_generated talvo_record_check)
