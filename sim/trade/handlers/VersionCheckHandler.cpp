// Version check (1002): remembers what the client announced and answers with the front's kind,
// the cipher key, the four rate limits, the minimum API version, the front version and the
// query interval, or with a chosen refusal, or not at all.
#include <string>

#include "public/protocol/MessageCodes.h"
#include "sim/net/FrontSession.h"
#include "sim/net/LineDispatcher.h"
#include "sim/net/LineFields.h"
#include "sim/net/SimLog.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;

std::string versionCheckAnswerLine(const VersionCheckAnswer& configured, VersionCheckReply reply) {
    VersionCheckAnswer answer = configured;
    switch (reply) {
        case VersionCheckReply::NoAnswer:
            return {};
        case VersionCheckReply::ApiTooOld:
            answer.minApiVersion = 16;
            break;
        case VersionCheckReply::FrontTooOld:
            answer.frontVersion = "14.9";
            break;
        case VersionCheckReply::NotTradeFront:
            answer.frontKind = "FRONT_MD";
            break;
        case VersionCheckReply::Pass:
            break;
    }
    std::string line = std::to_string(trade_code::kVersionCheck);
    for (const std::string& field :
         {answer.frontKind, answer.keyText, std::to_string(answer.queryCountLimit),
          std::to_string(answer.orderCountLimit), std::to_string(answer.queryWindowUs),
          std::to_string(answer.orderWindowUs), std::to_string(answer.minApiVersion),
          answer.frontVersion, answer.queryInterval}) {
        line += '|';
        line += field;
    }
    return line;
}

void registerVersionCheckHandler(LineDispatcher& table, TradeFront& front) {
    table.set(trade_code::kVersionCheck, [&front](FrontSession& session, const LineFields& f) {
        // 1002|API version|language|client kind|session number|reserved
        session.setHello(clientHelloFrom(f));

        TradeFrontConfig config = front.config();
        std::string answer = versionCheckAnswerLine(config.versionAnswer, config.versionReply);
        if (answer.empty()) {
            simLog("trade session %llu: version check left unanswered",
                   static_cast<unsigned long long>(session.id()));
            return;
        }
        session.setCipherKey(config.versionAnswer.keyText);  // what the login is encrypted with
        session.sendLine(answer);
    });
}

}  // namespace talvo::sim
