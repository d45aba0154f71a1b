#pragma once

// Calls something that is handed a FIFO, so that a regression fails the test
// instead of hanging it: should the call still be blocked after `limit`
// (in open(), waiting for a writer), the FIFO is opened for writing and
// closed again, which lets it return, and the call counts as blocked.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <type_traits>

namespace pelvo::test {

template <class F>
std::optional<std::invoke_result_t<F>> call_with_fifo(const std::filesystem::path& fifo, F call,
                                                      std::chrono::seconds limit = std::chrono::seconds(20))
{
    auto running = std::async(std::launch::async, std::move(call));
    if (running.wait_for(limit) == std::future_status::ready)
        return running.get();
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    running.wait();
    return std::nullopt;
}

}  // namespace pelvo::test
