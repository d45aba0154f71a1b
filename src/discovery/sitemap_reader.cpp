/*
 * Pulls the text of loc elements out of a sitemap in a single forward pass of QXmlStreamReader. A
 * start tag opens a location and clears the buffer, character chunks fill it, and the matching end
 * tag trims and stores it. The limits are checked as tokens arrive, so a bad document is abandoned
 * early and the locations gathered so far are dropped with it. Reader errors are sorted out after
 * the loop, because a failed reader simply reports that it is at the end.
 */
#include "discovery/sitemap_reader.h"

#include <QString>
#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

#include "discovery/text_rules.h"

namespace pelvo {

namespace {

// The reader fails on any undeclared entity; this one answers each with a
// private-use mark instead, so an entity outside loc can be ignored and one
// inside refused.
constexpr char16_t kEntityMark = u'\uE000';

class MarkingResolver final : public QXmlStreamEntityResolver {
public:
    QString resolveUndeclaredEntity(const QString&) override { return QString(QChar(kEntityMark)); }
};

// Prefixes are ignored whatever namespace they stand for: "sm:loc" and "loc" both give "loc".
QStringView local_name(QStringView name)
{
    const auto colon = name.indexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

// XML white space only, as the reader's text chunks are trimmed.
QStringView trim_xml_space(QStringView text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace

Collected<SitemapLocations> read_sitemap_locations(std::string_view document)
{
    const QString source = QString::fromUtf8(document.data(), static_cast<qsizetype>(document.size()));
    QXmlStreamReader reader(source);
    MarkingResolver resolver;
    reader.setEntityResolver(&resolver);

    SitemapLocations result;
    int depth = 0;
    bool in_loc = false;
    std::string buffer;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        switch (token) {
        case QXmlStreamReader::StartElement: {
            if (++depth > kMaxSitemapDepth)
                return std::unexpected("Sitemap XML nesting exceeded limit");
            const auto name = local_name(reader.name());
            if (name == u"sitemapindex")
                result.index_seen = true;
            // <loc/> is reported like <loc></loc>; only the latter is a location.
            const auto offset = reader.characterOffset();
            const bool self_closing = offset >= 2 && QStringView(source).mid(offset - 2, 2) == u"/>";
            // A single flag is enough: any element opened inside loc turns it off, so a loc with
            // child elements yields no location of its own.
            in_loc = name == u"loc" && !self_closing;
            buffer.clear();
            break;
        }
        case QXmlStreamReader::EndElement:
            // Past the count limit further locations are skipped without an error. An over-long
            // buffer that ends in CDATA is skipped here too, while over-long plain text fails in
            // the branch below.
            if (in_loc && local_name(reader.name()) == u"loc" && result.locations.size() < kMaxSitemapLocations &&
                buffer.size() <= kMaxSitemapLocationBytes)
                result.locations.push_back(trim_unicode_space(buffer));
            in_loc = false;
            if (depth > 0)
                --depth;
            break;
        case QXmlStreamReader::Characters: {
            if (!in_loc)
                break;
            // CDATA keeps its blanks at this point; trim_unicode_space still strips the ends of
            // the whole location.
            const QStringView text = reader.isCDATA() ? reader.text() : trim_xml_space(reader.text());
            // A literal U+E000 in the text is refused as well, since it looks the same as the
            // resolver's mark.
            if (text.contains(QChar(kEntityMark)))
                return std::unexpected("Unsupported sitemap entity");
            buffer += text.toUtf8().toStdString();
            if (!reader.isCDATA() && buffer.size() > kMaxSitemapLocationBytes)
                return std::unexpected("Sitemap location exceeded limit");
            break;
        }
        case QXmlStreamReader::DTD:
            return std::unexpected("Sitemap DTD is not supported");
        default:
            break;
        }
    }
    if (reader.hasError()) {
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return std::unexpected("Incomplete sitemap XML");
        return std::unexpected("Invalid sitemap XML");
    }
    if (depth != 0)
        return std::unexpected("Incomplete sitemap XML");
    return result;
}

}  // namespace pelvo
