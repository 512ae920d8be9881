// talvo::capture::decodeSnapshots (talvo/TALVOCaptureDecode.h): the md library's own
// decoders read captured 1015 lines and datagrams (public/capture/CapturedSnapshots).
#include "public/capture/CapturedSnapshots.h"
#include "talvo/TALVOCaptureDecode.h"

namespace talvo {
namespace capture {

size_t decodeSnapshots(const Record& record, TALVODepthMarketDataField* out, size_t capacity) {
    return TALVOAPI::DecodeCapturedSnapshots(record, out, capacity);
}

}  // namespace capture
}  // namespace talvo
