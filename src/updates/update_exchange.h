#pragma once

// The one conversation with the maker's servers: fetch the signed release
// feed when asked, then post up to eight queued event reports, each through
// one run of the system curl. Runs on a worker thread; touches nothing else.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "updates/release.h"
#include "updates/update_events.h"
#include "updates/update_source.h"

namespace pelvo {

inline constexpr std::size_t kMaxEventsPerExchange = 8;
inline constexpr const char* kCannotReachMaker = "Could not reach PELVO. Your data is unchanged; retry later.";

// One request through `curl` (an absolute path; empty when there is none):
// a GET answered 200, or with a body a POST answered 202. The body of the
// answer, at most 16 KiB, or a failure text.
Refusal<std::string> send_update_request(const std::string& curl, const std::string& url,
                                         std::optional<std::string_view> body);

// What curl printed (the body, a line feed and the status) read as the
// answer of a GET (200) or a POST (202).
Refusal<std::string> read_update_response(std::string_view output, bool post);

struct ReleaseCheck {
    enum class State { NotRequested, Failed, Accepted };
    State state = State::NotRequested;
    std::string failure;
    Release release;
    // The exact feed and its signature, kept so the cached copy can be
    // checked again wherever it is read.
    std::string feed;
    std::string signature;
};

struct UpdateExchangeRequest {
    UpdateSource source;
    std::vector<UpdateEvent> events;
    std::shared_ptr<const std::atomic<bool>> reports;  // read before each event
    bool check_release = false;
    std::string curl;  // the program to run
};

struct UpdateExchangeOutcome {
    ReleaseCheck release;
    std::vector<std::string> sent_event_ids;
};

UpdateExchangeOutcome exchange_update_data(const UpdateExchangeRequest& request);

}  // namespace pelvo
