// Server endpoints and the ports text derived from them.

#include <gtest/gtest.h>

#include "operational/server_endpoints.h"
#include "store_fixture.h"
#include "support/test_texts.h"

using namespace pelvo;
using namespace pelvo::test;
using namespace pelvo::optest;

namespace {

constexpr const char* kFields = "Choose a transport; protocol is limited to 40 characters and purpose to 240.";

class Endpoints : public Store {
protected:
    void SetUp() override
    {
        Store::SetUp();
        m_server = add_server("web", "10.0.0.1", "22");
    }
    Status save(std::int64_t endpoint, std::string port, std::string transport, std::string protocol = "",
                std::string purpose = "")
    {
        return save_endpoint(db(), m_server, endpoint, port, transport, protocol, purpose);
    }
    std::string ports() { return one("SELECT ports FROM server_records WHERE id = " + std::to_string(m_server)); }
    std::int64_t id_of(int port, const std::string& transport)
    {
        return count("SELECT id FROM server_endpoints WHERE port = " + std::to_string(port) + " AND transport = '" +
                     transport + "'");
    }

    std::int64_t m_server = 0;
};

}  // namespace

TEST_F(Endpoints, InputRefusals)
{
    struct Case {
        const char* name;
        std::string port, transport, protocol, purpose;
        std::string error;  // empty: saved
    };
    const Case cases[] = {
        {"blanks around port", " 8443 ", "TCP", "", "", ""},
        {"plus sign", "+23", "TCP", "", "", ""},
        {"zero", "0", "TCP", "", "", "Port must be a number from 1 to 65535."},
        {"negative", "-1", "TCP", "", "", "Port must be a number from 1 to 65535."},
        {"too large", "65536", "TCP", "", "", "Port must be a number from 1 to 65535."},
        {"letters", "22a", "TCP", "", "", "Port must be a number from 1 to 65535."},
        {"empty", "", "TCP", "", "", "Port must be a number from 1 to 65535."},
        {"transport case", "24", "tcp", "", "", kFields},
        {"protocol 40", "25", "TCP", std::string(40, 'p'), "", ""},
        {"protocol 41", "26", "TCP", std::string(41, 'p'), "", kFields},
        {"protocol 40 plus blank", "26", "TCP", std::string(40, 'p') + " ", "", kFields},
        {"purpose 240", "28", "TCP", "", std::string(240, 'u'), ""},
        {"purpose 240 letters of two bytes", "29", "TCP", "", repeat("\xC3\xA9", 240), ""},
        {"purpose 241", "30", "TCP", "", std::string(241, 'u'), kFields},
        {"purpose tab", "27", "TCP", "", "a\tb", kFields},
        {"purpose line break", "27", "TCP", "", "a\nb", kFields},
        {"duplicate", "22", "Unspecified", "", "", "This port and transport already exist. Edit that entry or choose "
                                                    "another transport."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = snapshot();
        auto r = save(0, c.port, c.transport, c.protocol, c.purpose);
        if (c.error.empty()) {
            EXPECT_TRUE(r.has_value()) << r.error().debug();
        } else {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error().text, c.error);
            EXPECT_EQ(snapshot(), before);
        }
    }
    EXPECT_EQ(ports(), "22, 23, 25, 28, 29, 8443");
}

TEST_F(Endpoints, PortsTextFollowsEndpoints)
{
    ASSERT_TRUE(save(0, "443", "TCP", " HTTPS ", " web "));
    ASSERT_TRUE(save(0, "443", "UDP", "QUIC"));
    ASSERT_TRUE(save(id_of(22, "Unspecified"), "22", "TCP", "SSH"));
    EXPECT_EQ(ports(), "22, 443");
    auto list = list_server_endpoints(db(), m_server);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[1].transport, "TCP");
    EXPECT_EQ((*list)[1].protocol, "HTTPS");
    EXPECT_EQ((*list)[1].purpose, "web");
    EXPECT_EQ((*list)[2].transport, "UDP");

    // Moving 22 to 2222 keeps the row and its details.
    auto ssh = id_of(22, "TCP");
    ASSERT_TRUE(save(ssh, "2222", "TCP", "SSH"));
    EXPECT_EQ(ports(), "443, 2222");
    EXPECT_EQ(one("SELECT port, protocol FROM server_endpoints WHERE id = " + std::to_string(ssh)), "2222|SSH");
    // Editing without changing port and transport does not conflict with itself.
    EXPECT_TRUE(save(ssh, "2222", "TCP", "SSH", "jump"));

    ASSERT_TRUE(delete_endpoint(db(), m_server, ssh));
    EXPECT_EQ(ports(), "443");
    auto gone = save(ssh, "2222", "TCP");
    ASSERT_FALSE(gone.has_value());
    EXPECT_EQ(gone.error().text, "Endpoint no longer exists. Reopen Ports and try again.");
}

TEST_F(Endpoints, CountLimitsAndDeletes)
{
    auto other = add_server("db", "10.0.0.2", "5432");
    auto foreign = count("SELECT id FROM server_endpoints WHERE server_id = " + std::to_string(other));
    auto r = delete_endpoint(db(), m_server, foreign);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().text, "Keep at least one port for this server.");

    for (int p = 1000; p < 1031; ++p)
        ASSERT_TRUE(save(0, std::to_string(p), "TCP")) << p;
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_endpoints WHERE server_id = " + std::to_string(m_server)), 32);
    auto over = save(0, "2000", "TCP");
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error().text, "Use at most 32 endpoints per server.");
    EXPECT_TRUE(save(id_of(1000, "TCP"), "2000", "UDP"));

    r = delete_endpoint(db(), m_server, foreign);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().text, "Endpoint no longer exists.");
    EXPECT_EQ(one("SELECT ports FROM server_records WHERE id = " + std::to_string(other)), "5432");
}
