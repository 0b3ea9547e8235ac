#pragma once
// The answers of a user who makes a survey where one of that name may stand: Yes to replacing it,
// Cancel to a file error's Retry, OK to every other box. Each box shown is kept in `told`, so a
// test can say what the user was told.
#include <optional>
#include <vector>

#include "platform/testing/test_host.h"

namespace survey_testing {

inline void answerAsASurveyMaker(forms::TestHost& host, std::vector<forms::MsgBoxRecord>& told) {
    host.setMsgBoxScript([&told](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        told.push_back(box);
        if (box.title == "File Information") return forms::MsgResult::Yes;
        if (box.title == "Error Message") return forms::MsgResult::Cancel;
        return forms::MsgResult::OK;
    });
}

}  // namespace survey_testing
