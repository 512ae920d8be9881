// The md library's second error table: front answer codes (login refusals and general front
// errors) with Chinese (GBK) and English texts, keyed by code + base (-1000). One library-wide
// CommErr; entries are added only by constructors and Init (under a lock), read by the
// dispatch task of every instance.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace TALVOAPI {

class TALVOError {
  public:
    TALVOError();
    virtual ~TALVOError() {}
    virtual void Init() = 0;

    // Enters both texts under code + base; a key already present keeps its texts.
    void AddCodeMsg(int code, const std::string& chinese, const std::string& english);
    // The text of code in the language of g_api_lan (0 Chinese, 1 English); the empty
    // string for any other language or an unknown code. Valid for the library's lifetime.
    const std::string& Lookup(int code) const;
    int base() const { return base_; }

  protected:
    void InitCommonError();
    void AddFromMdTable(int code);

  private:
    // A library type as the mapped value keeps the map's code out of the exported symbols.
    struct Text {
        std::string value;
    };
    mutable std::mutex mutex_;
    std::map<int, Text> chinese_;
    std::map<int, Text> english_;
    int base_ = -1000;
    std::string notFound_;
};

// Adds the login entries (-6, -102, -103).
class CommErr : public TALVOError {
  public:
    void Init() override;
};

// The library-wide table.
CommErr& MdErrorTable();

}  // namespace TALVOAPI
