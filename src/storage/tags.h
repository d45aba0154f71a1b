#pragma once

// Stored tag texts of servers and sites: one text joined with ", ", read back
// by cutting at ASCII commas only.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pelvo {

// Pieces between ASCII commas, untrimmed, empty ones included.
std::vector<std::string> split_at_ascii_commas(std::string_view text);
// Pieces trimmed of Unicode white space, empty ones dropped, order kept.
std::vector<std::string> split_stored_tags(std::string_view text);
// The same into `tags`, whose strings are reused.
void assign_stored_tags(std::string_view text, std::vector<std::string>& tags);
// The same as views into `text`.
void assign_stored_tags(std::string_view text, std::vector<std::string_view>& tags);

// Tags (strings or views) joined with ", ".
template <class Tags>
std::string join_tags(const Tags& tags)
{
    std::string out;
    for (const auto& t : tags) {
        if (!out.empty())
            out += ", ";
        out += t;
    }
    return out;
}

// Labels in label order (ascending by the Unicode lower-case form compared
// by code point; case variants keep their arrival order) with each case
// repeat dropped: a label goes when the one kept before it is the same with
// ASCII case ignored. Labels are grouped as they come, so many labels with
// few distinct ones cost no sort.
class LabelCatalog {
public:
    void add(std::string_view label);
    [[nodiscard]] std::vector<std::string> take();

private:
    std::unordered_map<std::string, std::size_t> m_groupOf;              // lower-cased form -> group
    std::vector<std::pair<std::string, std::vector<std::string>>> m_groups;  // form, labels in order met
};

}  // namespace pelvo
