#pragma once
// The web application's host in Internet Explorer's Trusted sites zone
// (zone 2) of the current user, and the zone's ActiveX and script actions.
#include <QString>

namespace jx::service {

// The host of an address: the text after the first "//" (when there is
// one), cut at the first ":" or "/".
QString HostOfAddress(const QString& Address);

// The host as a Range entry (IPv4 address) or a Domains entry (name), then
// the zone's URL actions. Each part logs its own failure.
void AddTrustedSite(const QString& Address);

// Exactly four dot-separated decimal parts from 0 to 255; one final dot is
// allowed ("10.0.0.1.").
bool IsIPv4Address(const QString& Host);

// A new "Range<n>" entry at the lowest free n, unless an entry numbered
// below it already holds exactly this address.
void AddTrustedIPRange(const QString& IP);

// The host without its first label ("www.example.com" -> "example.com"); a
// host of two labels is entered whole, one without a dot not at all.
void AddTrustedDomain(const QString& Host);

} // namespace jx::service
