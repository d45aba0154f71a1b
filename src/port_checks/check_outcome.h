#pragma once

#include <cstdint>
#include <string>

namespace pelvo {

// The result of one probe. `code` only means something for HttpStatus.
struct CheckOutcome {
    enum class Kind : std::uint8_t { Open, Closed, TimedOut, Failed, HttpStatus, CertificateRejected };

    Kind kind = Kind::Failed;
    std::uint16_t code = 0;

    static CheckOutcome open() { return {Kind::Open}; }
    static CheckOutcome closed() { return {Kind::Closed}; }
    static CheckOutcome timed_out() { return {Kind::TimedOut}; }
    static CheckOutcome failed() { return {Kind::Failed}; }
    static CheckOutcome http_status(std::uint16_t code) { return {Kind::HttpStatus, code}; }
    static CheckOutcome certificate_rejected() { return {Kind::CertificateRejected}; }

    friend bool operator==(const CheckOutcome&, const CheckOutcome&) = default;
};

// "Open", "Closed", "TimedOut", "Failed", "HttpStatus(200)", "CertificateRejected".
std::string check_outcome_text(const CheckOutcome& outcome);

}  // namespace pelvo
