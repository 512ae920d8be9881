// Runs a test in its own empty temporary directory (where the md library reads
// "talvo_api.conf" and writes its logs) and goes back, removing it, at the end.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mdtest {

class TempWorkingDir {
  public:
    explicit TempWorkingDir(const char* prefix) {
        std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp " << pattern;
            return;
        }
        dir_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    ~TempWorkingDir() {
        if (dir_.empty()) return;
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    TempWorkingDir(const TempWorkingDir&) = delete;
    TempWorkingDir& operator=(const TempWorkingDir&) = delete;

    const std::string& path() const { return dir_; }

  private:
    std::string dir_;
    std::filesystem::path previous_;
};

}  // namespace mdtest
