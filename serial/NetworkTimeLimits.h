#pragma once
// How long a network port waits for its server while it opens.

#include <chrono>

namespace network_time_limits {

// Resolving the host name and connecting, together.
constexpr std::chrono::milliseconds kConnect{5000};
// Each answer of the telnet negotiation and of each line setting.
constexpr std::chrono::milliseconds kAnswer{3000};
// How long a new raw connection is watched for the server refusing it (at least; a slow
// connection is watched for a few of its round trips, up to a second).
constexpr std::chrono::milliseconds kRefusalWatch{150};
constexpr std::chrono::milliseconds kRefusalWatchMax{1000};

}  // namespace network_time_limits
