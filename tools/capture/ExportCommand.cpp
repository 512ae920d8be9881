// talvo-capture export --md: one CSV row per market-data snapshot the capture holds (received
// 1015 lines, binary snapshot datagrams and the lines of unicast datagrams), after a header
// row: wall_ns, monotonic_ns, connection, then every member of TALVODepthMarketDataField in
// declaration order. Numbers read back exactly; texts are quoted when they hold a comma, a
// quote or a line end.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CaptureInput.h"
#include "Commands.h"
#include "RecordFields.h"
#include "talvo/TALVOCaptureDecode.h"

namespace talvo_capture_tool {

namespace {

void appendCsvText(std::string& row, const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        row += text;
        return;
    }
    row.push_back('"');
    for (char c : text) {
        if (c == '"') row.push_back('"');
        row.push_back(c);
    }
    row.push_back('"');
}

std::string headerRow() {
    std::string row = "wall_ns,monotonic_ns,connection";
    for (size_t i = 0; i < kSnapshotFields.count; ++i) {
        row.push_back(',');
        row += kSnapshotFields.fields[i].name;
    }
    row.push_back('\n');
    return row;
}

void appendRow(std::string& row, const talvo::capture::Record& r,
               const TALVODepthMarketDataField& snapshot) {
    char times[80];
    std::snprintf(times, sizeof times, "%" PRIu64 ",%" PRIu64 ",%u", r.wallNs, r.monotonicNs,
                  r.connection);
    row += times;
    std::string value;
    for (size_t i = 0; i < kSnapshotFields.count; ++i) {
        value.clear();
        AppendMemberValue(value, &snapshot, kSnapshotFields.fields[i]);
        row.push_back(',');
        appendCsvText(row, value);
    }
    row.push_back('\n');
}

}  // namespace

int exportMdCommand(const char* file, const char* out) {
    CaptureInput input;
    if (!input.open(file)) return 1;
    const bool toStdout = std::strcmp(out, "-") == 0;
    std::FILE* csv = toStdout ? stdout : std::fopen(out, "w");
    if (csv == nullptr) {
        std::fprintf(stderr, "talvo-capture: %s: %s\n", out, std::strerror(errno));
        return 1;
    }
    std::string row = headerRow();
    std::fwrite(row.data(), 1, row.size(), csv);
    std::vector<TALVODepthMarketDataField> snapshots(16);
    talvo::capture::Record r;
    while (input.next(&r)) {
        size_t count = talvo::capture::decodeSnapshots(r, snapshots.data(), snapshots.size());
        if (count > snapshots.size()) {
            snapshots.resize(count);
            count = talvo::capture::decodeSnapshots(r, snapshots.data(), snapshots.size());
        }
        for (size_t i = 0; i < count; ++i) {
            row.clear();
            appendRow(row, r, snapshots[i]);
            std::fwrite(row.data(), 1, row.size(), csv);
        }
    }
    const bool written =
        std::fflush(csv) == 0 && !std::ferror(csv) && (toStdout || std::fclose(csv) == 0);
    if (!written) {
        std::fprintf(stderr, "talvo-capture: %s: not written whole\n", out);
        return 1;
    }
    return input.finish();
}

}  // namespace talvo_capture_tool
