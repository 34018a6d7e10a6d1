// Which registers Write All writes from the origins of the write fields: a register whose every
// field holds a value of the user's, never one of the window's defaults. How the window tells
// the origins (typing, loading, emptying) is test_WirelessUartProfile's (tests/app).

#include <gtest/gtest.h>

#include "wireless/ModuleProfile.h"
#include "wireless/WriteFieldOrigins.h"

namespace {

using Origin = WriteFieldOrigins::Origin;

QStringList Names(const std::vector<const RegisterRow*>& rows) {
    QStringList names;
    for (const RegisterRow* row : rows) {
        names << ProfileEntryName(*row);
    }
    return names;
}

bool NoneAbsent(const RegisterRow&) {
    return false;
}

struct PlanCase {
    const char* name;
    std::vector<std::pair<int, Origin>> fields;
    QStringList written;
    QStringList partly;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteAllPlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(WriteAllPlanTest, WritesTheRegistersWhoseEveryFieldIsTheUsers) {
    WriteFieldOrigins origins;
    for (const auto& [id, origin] : GetParam().fields) {
        origins.Set(id, origin);
    }
    const WriteAllPlan plan = origins.Plan(NoneAbsent);
    EXPECT_EQ(Names(plan.written), GetParam().written);
    EXPECT_EQ(Names(plan.partly), GetParam().partly);
    // Every register but FLASH Save is in exactly one of the lists, in the table's order.
    QStringList all = Names(plan.written) + Names(plan.partly) + Names(plan.untouched);
    EXPECT_EQ(all.size(), int(kRegisterRows.size()) - 1);
    EXPECT_FALSE(all.contains("FLASH Save"));
    EXPECT_EQ(plan.WritesKey(), GetParam().written.contains("Security Key"));
}

std::vector<std::pair<int, Origin>> AllBits(Origin origin, int count = kModeOptionBits) {
    std::vector<std::pair<int, Origin>> bits;
    for (int k = 0; k < count; ++k) {
        bits.emplace_back(kModeOptionBitRows[size_t(k)].edit, origin);
    }
    return bits;
}

INSTANTIATE_TEST_SUITE_P(
    Origins, WriteAllPlanTest,
    testing::Values(
        PlanCase{"NothingOfTheUsers", {}, {}, {}},
        PlanCase{"ATypedAndALoadedField",
                 {{IDC_CHANNEL_EDIT, Origin::Typed}, {IDC_SERIAL_BPS_EDIT, Origin::Loaded}},
                 {"Channel", "Serial BPS"},
                 {}},
        // A field the user emptied holds nothing of theirs again.
        PlanCase{"AFieldBackToDefault",
                 {{IDC_CHANNEL_EDIT, Origin::Typed}, {IDC_CHANNEL_EDIT, Origin::Default}},
                 {},
                 {}},
        PlanCase{"OneOfTwoSettings",
                 {{IDC_NOACK_RETRY_EDIT, Origin::Typed},
                  {IDC_DSN_FILTER_EDIT, Origin::Loaded},
                  {IDC_ACKREQ_EDIT, Origin::Typed}},
                 {"DSN-Filter / AckReq"},
                 {"ChannelAccess Retry / NoAck Retry"}},
        PlanCase{"FifteenOfTheSixteenBits", AllBits(Origin::Typed, 15), {}, {"MODE/OPTION"}},
        PlanCase{"AllSixteenBits", AllBits(Origin::Loaded), {"MODE/OPTION"}, {}},
        PlanCase{"TheKeyLoaded", {{IDC_SECURITY_KEY_EDIT, Origin::Loaded}}, {"Security Key"}, {}},
        // FLASH Save is a command the confirmation asks for, never a register of the plan.
        PlanCase{"FlashSaveTyped", {{IDC_FLASH_SAVE_EDIT, Origin::Typed}}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteFieldOrigins, ARegisterTheDeviceDoesNotHaveIsInNoList) {
    WriteFieldOrigins origins;
    origins.Set(IDC_ACTIVE_TIME_EDIT, Origin::Typed);
    origins.Set(IDC_CHANNEL_EDIT, Origin::Typed);
    const WriteAllPlan plan =
        origins.Plan([](const RegisterRow& row) { return row.code == REG_ACTIVE_TIME; });
    EXPECT_EQ(Names(plan.written), QStringList{"Channel"});
    EXPECT_FALSE(Names(plan.untouched).contains("Active Time(ms)"));
    EXPECT_EQ(origins.Of(IDC_TX_POWER_EDIT), Origin::Default);
}

}  // namespace
