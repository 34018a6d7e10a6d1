// The ZMODEM start request taken out of the received stream: found whole, found split over blocks
// anywhere, and every other byte shown exactly once and in order, also the false starts ("**"
// that goes on as text). The window's use of it (the offer, the pane) is tested in tests/app.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/ZmodemStartDetector.h"

namespace {

const std::string kRequest = std::string(
    "**\x18"
    "B00000000000000\r\x8a\x11",
    21);

struct Case {
    const char* name;
    std::string stream;
    std::string shown;
    int found;
};

std::vector<Case> Cases() {
    return {
        {"plain text", "hello world", "hello world", 0},
        {"request alone", kRequest, "", 1},
        {"request in text", "ab" + kRequest + "cd", "abcd", 1},
        {"two requests", kRequest + "x" + kRequest, "x", 2},
        {"stars that are text", "a**b*c", "a**b*c", 0},
        {"three stars then request", "*" + kRequest, "*", 1},
        {"request cut short",
         std::string("**\x18"
                     "Bx",
                     6),
         std::string("**\x18"
                     "Bx",
                     6),
         0},
        {"header tail ends early",
         std::string("**\x18"
                     "B00",
                     6) +
             "0Z",
         "Z", 1},
    };
}

// Feeds the stream in blocks of size; what is shown and how many requests were found.
std::pair<std::string, int> Feed(const std::string& stream, std::size_t size) {
    ZmodemStartDetector detector;
    std::vector<uint8_t> shown;
    int found = 0;
    for (std::size_t at = 0; at < stream.size(); at += size) {
        const std::string block = stream.substr(at, size);
        found += detector.Filter(reinterpret_cast<const uint8_t*>(block.data()),
                                 static_cast<int>(block.size()), shown);
    }
    return {std::string(shown.begin(), shown.end()), found};
}

}  // namespace

TEST(ZmodemStartDetector, TakesOutRequestsAndShowsEverythingElseInOrderWhateverTheBlocks) {
    for (const Case& c : Cases()) {
        for (std::size_t size :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{4096}}) {
            const auto [shown, found] = Feed(c.stream, size);
            EXPECT_EQ(shown, c.shown) << c.name << ", blocks of " << size;
            EXPECT_EQ(found, c.found) << c.name << ", blocks of " << size;
        }
    }
}

TEST(ZmodemStartDetector, ABlockWithoutAStarDoesNotConcernIt) {
    ZmodemStartDetector detector;
    const std::string text = "no request here";
    EXPECT_FALSE(detector.MayConcern(reinterpret_cast<const uint8_t*>(text.data()),
                                     static_cast<int>(text.size())));
    std::vector<uint8_t> shown;
    const std::string start = "x*";
    detector.Filter(reinterpret_cast<const uint8_t*>(start.data()), 2, shown);
    EXPECT_TRUE(detector.MayConcern(reinterpret_cast<const uint8_t*>(text.data()),
                                    static_cast<int>(text.size())))
        << "a request begun in the last block makes the next one matter";
}
