/*
 * Holds the latest failed read and builds the editor's messages from it.
 */
#include "main/window/read_failure.h"

namespace pelvo {

std::string ReadFailure::hold(std::string_view what, const AppError& error)
{
    m_failure = Failure{std::string(what), error};
    std::string text(what);
    // Only this copy is capitalised, and only for ASCII a-z; the held name keeps its case for the
    // middle of refusal()'s sentence.
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text + " could not be read: " + error.message();
}

Status ReadFailure::status() const
{
    if (m_failure)
        return fail(m_failure->error);
    return {};
}

std::string ReadFailure::refusal() const
{
    if (!m_failure)
        return {};
    return "Nothing was saved, because the " + m_failure->what + " could not be read; open it again";
}

}  // namespace pelvo
