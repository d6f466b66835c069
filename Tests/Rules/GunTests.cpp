/*
 * Feeds small rule sets, written inline as JSON, to the gun resolver and checks the records that
 * come out, the damage curve and the lookups of kinds and names. A parameterised test loads the
 * shared rules for each row of a table, resolves the gun with the row's attachments and perks and
 * compares the fields these can change. The other rule tests load short sets of their own, in
 * which an entry or a key is present, missing or odd on purpose. The damage curve needs no rules
 * and works on a record filled by hand.
 */
#include "RulesTestSupport.h"

#include "JsonTestHelpers.h"
#include "QIRNGun.h"

#include <vector>

namespace
{
	// Small numbers that show each step: a rifle with every slot, a shotgun, a sniper, a pistol
	// fallback and guns with odd pellet, rate and pair values.
	const char* const GunRules = R"({
		"guns": {
			"warden": {"name": "Warden Carbine", "class": "ar", "fire": "auto", "model": "warden", "damage": [28, 21], "range": [20, 40],
				"rpm": 900, "mag": 30, "reserve": 120, "reload": [2.0, 2.5], "adsFov": 50, "spread": [0.05, 0.004],
				"recoil": {"up": 0.02, "side": 0.01, "recover": 5, "kick": 0.8}, "move": 0.95,
				"slots": ["optic", "mag", "muzzle", "barrel"]},
			"breacher": {"class": "Shotgun", "mag": 8, "pellets": 7.5, "slots": ["mag"]},
			"longshot": {"class": "sniper", "mag": 5, "slots": ["mag", "optic"]},
			"sidearm": {"name": "Sidearm", "class": "pistol", "mag": 12, "slots": ["muzzle"]},
			"noslots": {"mag": 20},
			"nopellets": {"pellets": 0},
			"minuspellets": {"pellets": -3},
			"stopped": {"rpm": 0},
			"shortpairs": {"damage": [50], "range": [10, 20, 99], "reload": [], "spread": "wide", "recoil": 3, "slots": "mag"},
			"bigmag": {"mag": 2000000000, "slots": ["mag"]},
			"hugemag": {"mag": 1e12, "reserve": -1e12, "rpm": 1e39}
		},
		"legacyGun": {"m4": "warden", "ghost": "nothing", "odd": 5},
		"attachments": {
			"extmag": {"name": "Extended Mag", "slot": "mag", "mag": 1.5, "reload": 1.2},
			"drum": {"slot": "mag", "mag": 2.0},
			"heavybarrel": {"slot": "barrel", "mag": 1.2, "range": 1.25},
			"suppressor": {"slot": "muzzle", "quiet": true, "range": 0.8, "recoil": 0.5},
			"loudmuzzle": {"slot": "muzzle", "quiet": 0},
			"scope": {"slot": "optic", "fov": 0.9, "adsFov": 30, "ads": 0.1},
			"reddot": {"slot": "optic", "fov": 0.9, "adsFov": 60, "ads": -0.05, "move": 0.02, "hip": 0.5},
			"grip": {"slot": "underbarrel", "recoil": 0.5},
			"noslot": {"mag": 3.0},
			"hugefactor": {"slot": "mag", "mag": 1e10}
		}
	})";

	// One request and the fields that attachments, perks or odd input can change. Values that
	// match no number in the rules are the record's defaults, for example Mag 10, ReloadPartial
	// 1.5 and AdsFov 55.
	struct FGunCase
	{
		// Used as the test's name, so it must be unique and contain only letters, digits or
		// underscores.
		const char* Name;
		const TCHAR* Id;
		// The order counts: of two attachments for the same slot the first one listed is fitted.
		// With "extmag" first the magazine is 45, with "drum" first it is 60.
		std::vector<const TCHAR*> Attachments;
		std::vector<const TCHAR*> Perks;
		// A legacy id is replaced by the id it maps to, so "M4" gives "warden". An id that matches
		// directly keeps the spelling of the request, so "Warden" stays "Warden".
		const char* ExpectedId;
		// What is left after unknown ids, taken slots and slots the gun lacks are dropped, in the
		// order and spelling of the request.
		std::vector<const char*> Fitted;
		// Worked from the base magazine each time: "extmag" then "heavybarrel" gives 30 x 1.2 =
		// 36, not 45 x 1.2 = 54. Shotgun and sniper ignore the attachment's own factor: 8 x 1.34 =
		// 10.72 gives 11 where the drum's 2.0 would give 16, and the sniper gets 7 where 5 x 1.5
		// would round to 8. A product beyond int32, such as 2000000000 x 1.5, leaves the base.
		int32 Mag;
		// Scaled by the magazine's reload factor and then by quickhands: 2.0 x 1.2 x 0.7 = 1.68. A
		// perk listed twice, even in another case, counts once: 2.0 x 0.7 = 1.4. The reload factor
		// applies even where the magazine size overflowed and stayed as it was: 1.5 x 1.2 = 1.8.
		float ReloadPartial;
		float ReloadEmpty;
		// Multiplied by the attachment's range: 20 x 1.25 = 25 with the barrel, 20 x 0.8 = 16 with
		// the suppressor. A pair with a third element is read by its first two, so [10, 20, 99]
		// starts at 10.
		float RangeStart;
		// 0.05 x 0.5 = 0.025 with the red dot, 0.05 x 0.65 = 0.0325 with steadyaim. A text in
		// place of the pair leaves the default 0.04.
		float SpreadHip;
		// Attachments add to it while the perk multiplies: 0.95 + 0.02 = 0.97, but 0.95 x 1.07 =
		// 1.0165.
		float Move;
		// Scaled first, then capped by the attachment's adsFov: 50 x 0.9 = 45, which the scope's
		// 30 cuts to 30 and the red dot's 60 leaves at 45.
		float AdsFov;
		// Attachments add seconds, which may be negative: 0.25 + 0.1 = 0.35 and 0.25 - 0.05 = 0.2.
		// The warden entry has no "ads" key, so its 0.25 is the default.
		float AdsTime;
		// 0.02 x 0.5 = 0.01 with the suppressor. That equals the default, but in that case it is a
		// computed value.
		float RecoilUp;
		bool bQuiet;
		// Rounded, then raised to at least one: 7.5 gives 8, while 0 and -3 give 1.
		int32 Pellets;
		// 60 s divided by the rate. A rate of 0 must not be divided by and gives 60 s. A rate of
		// 1e39 is too large for a float and counts as missing, which leaves 0.1 s.
		float ShotInterval;
	};

	// Warden's own numbers, for the cases that change only a few.
	constexpr float W_Reload0 = 2.0f, W_Reload1 = 2.5f, W_Range = 20.0f, W_Hip = 0.05f, W_Move = 0.95f, W_Fov = 50.0f, W_Ads = 0.25f,
		W_Up = 0.02f, W_Interval = 60.0f / 900.0f;

	// The columns follow the order of FGunCase and are matched by position alone, so a field
	// inserted in the struct needs a value at the same place in each row.
	const FGunCase GunCases[] = {
		{"Base", TEXT("warden"), {}, {}, "warden", {}, 30, W_Reload0, W_Reload1, W_Range, W_Hip, W_Move, W_Fov, W_Ads, W_Up, false, 1, W_Interval},
		{"LegacyIdBecomesTheCurrentOne", TEXT("M4"), {}, {}, "warden", {}, 30, W_Reload0, W_Reload1, W_Range, W_Hip, W_Move, W_Fov, W_Ads, W_Up, false, 1, W_Interval},
		{"UnknownIdFallsBackToSidearm", TEXT("nothing"), {TEXT("extmag")}, {}, "sidearm", {}, 12, 1.5f, 2.0f, 20.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 1, 0.1f},
		{"EmptyIdFallsBackToSidearm", TEXT(""), {}, {}, "sidearm", {}, 12, 1.5f, 2.0f, 20.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 1, 0.1f},
		{"LegacyIdOfAMissingGunFallsBack", TEXT("ghost"), {}, {}, "sidearm", {}, 12, 1.5f, 2.0f, 20.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 1, 0.1f},
		{"LegacyValueNotAStringFallsBack", TEXT("odd"), {}, {}, "sidearm", {}, 12, 1.5f, 2.0f, 20.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 1, 0.1f},
		{"MagazineAndItsReload", TEXT("warden"), {TEXT("extmag")}, {}, "warden", {"extmag"}, 45, 2.4f, 3.0f, W_Range, W_Hip, W_Move, W_Fov, W_Ads, W_Up, false, 1, W_Interval},
		{"OneAttachmentPerSlotFirstWins", TEXT("warden"), {TEXT("extmag"), TEXT("drum")}, {}, "warden", {"extmag"}, 45, 2.4f, 3.0f, W_Range, W_Hip, W_Move, W_Fov, W_Ads, W_Up, false, 1, W_Interval},
		{"OneAttachmentPerSlotOtherOrder", TEXT("warden"), {TEXT("drum"), TEXT("extmag")}, {}, "warden", {"drum"}, 60, W_Reload0, W_Reload1, W_Range, W_Hip, W_Move, W_Fov, W_Ads, W_Up, false, 1, W_Interval},
		{"MagazinesDoNotCompound", TEXT("warden"), {TEXT("extmag"), TEXT("heavybarrel")}, {}, "warden", {"extmag", "heavybarrel"}, 36, 2.4f, 3.0f, 25.0f, W_Hip, W_Move, W_Fov, W_Ads, W_Up, false, 1, W_Interval},
		{"SlotTheGunLacksChangesNothing", TEXT("warden"), {TEXT("grip"), TEXT("noslot")}, {}, "warden", {}, 30, W_Reload0, W_Reload1, W_Range, W_Hip, W_Move, W_Fov, W_Ads, W_Up, false, 1, W_Interval},
		{"UnknownAttachmentIsLeftOut", TEXT("warden"), {TEXT("nothing"), TEXT("suppressor")}, {}, "warden", {"suppressor"}, 30, W_Reload0, W_Reload1, 16.0f, W_Hip, W_Move, W_Fov, W_Ads, 0.01f, true, 1, W_Interval},
		{"QuietZeroIsNotQuiet", TEXT("warden"), {TEXT("loudmuzzle")}, {}, "warden", {"loudmuzzle"}, 30, W_Reload0, W_Reload1, W_Range, W_Hip, W_Move, W_Fov, W_Ads, W_Up, false, 1, W_Interval},
		{"FovScalesThenAdsFovCaps", TEXT("warden"), {TEXT("scope")}, {}, "warden", {"scope"}, 30, W_Reload0, W_Reload1, W_Range, W_Hip, W_Move, 30.0f, 0.35f, W_Up, false, 1, W_Interval},
		{"AdsFovAboveTheScaledFovKeepsIt", TEXT("warden"), {TEXT("reddot")}, {}, "warden", {"reddot"}, 30, W_Reload0, W_Reload1, W_Range, 0.025f, 0.97f, 45.0f, 0.2f, W_Up, false, 1, W_Interval},
		{"IdsMatchWithoutCase", TEXT("Warden"), {TEXT("EXTMAG")}, {}, "Warden", {"EXTMAG"}, 45, 2.4f, 3.0f, W_Range, W_Hip, W_Move, W_Fov, W_Ads, W_Up, false, 1, W_Interval},
		{"ShotgunMagazineFactor", TEXT("breacher"), {TEXT("drum")}, {}, "breacher", {"drum"}, 11, 1.5f, 2.0f, 20.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 8, 0.1f},
		{"SniperMagazineFactor", TEXT("longshot"), {TEXT("extmag")}, {}, "longshot", {"extmag"}, 7, 1.8f, 2.4f, 20.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 1, 0.1f},
		{"GunWithoutSlotsFitsNothing", TEXT("noslots"), {TEXT("extmag")}, {}, "noslots", {}, 20, 1.5f, 2.0f, 20.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 1, 0.1f},
		{"ZeroPelletsGiveOne", TEXT("nopellets"), {}, {}, "nopellets", {}, 10, 1.5f, 2.0f, 20.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 1, 0.1f},
		{"NegativePelletsGiveOne", TEXT("minuspellets"), {}, {}, "minuspellets", {}, 10, 1.5f, 2.0f, 20.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 1, 0.1f},
		{"ZeroRpmGivesSixtySeconds", TEXT("stopped"), {}, {}, "stopped", {}, 10, 1.5f, 2.0f, 20.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 1, 60.0f},
		{"PerksApplyOnceEach", TEXT("warden"), {}, {TEXT("quickhands"), TEXT("QuickHands"), TEXT("steadyaim"), TEXT("lightweight"), TEXT("hardline")}, "warden", {},
			30, 1.4f, 1.75f, W_Range, 0.0325f, 1.0165f, W_Fov, W_Ads, W_Up, false, 1, W_Interval},
		{"PerksAfterAttachments", TEXT("warden"), {TEXT("extmag")}, {TEXT("quickhands")}, "warden", {"extmag"}, 45, 1.68f, 2.1f, W_Range, W_Hip, W_Move, W_Fov, W_Ads, W_Up, false, 1, W_Interval},
		{"PairsNeedTwoElements", TEXT("shortpairs"), {TEXT("extmag")}, {}, "shortpairs", {}, 10, 1.5f, 2.0f, 10.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 1, 0.1f},
		{"MagazineBeyondInt32KeepsTheBase", TEXT("bigmag"), {TEXT("extmag")}, {}, "bigmag", {"extmag"}, 2000000000, 1.8f, 2.4f, 20.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 1, 0.1f},
		{"HugeMagazineFactorKeepsTheBase", TEXT("warden"), {TEXT("hugefactor")}, {}, "warden", {"hugefactor"}, 30, W_Reload0, W_Reload1, W_Range, W_Hip, W_Move, W_Fov, W_Ads, W_Up, false, 1, W_Interval},
		{"NumbersOutOfRangeCountAsMissing", TEXT("hugemag"), {}, {}, "hugemag", {}, 10, 1.5f, 2.0f, 20.0f, 0.04f, 1.0f, 55.0f, 0.25f, 0.01f, false, 1, 0.1f},
	};

	// Must stay in the struct's namespace for GoogleTest to find it; failures then show the case's
	// name instead of the bytes of the struct.
	void PrintTo(const FGunCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class GunResolveTest : public FRulesFileTest, public ::testing::WithParamInterface<FGunCase>
	{
	};

	TEST_P(GunResolveTest, ResolvesTheRecord)
	{
		const FQIRNRulesData Rules = LoadRules(GunRules);
		const FGunCase& Case = GetParam();
		TArray<FString> Attachments;
		for (const TCHAR* Id : Case.Attachments)
		{
			Attachments.Add(Id);
		}
		TArray<FString> Perks;
		for (const TCHAR* Id : Case.Perks)
		{
			Perks.Add(Id);
		}
		const FQIRNGun Gun = QIRNRules::ResolveGun(Case.Id, Attachments, Perks, Rules);
		EXPECT_EQ(Utf8(Gun.Id), Case.ExpectedId);
		std::vector<std::string> Fitted;
		for (const FString& Id : Gun.Attachments)
		{
			Fitted.push_back(Utf8(Id));
		}
		// Compared as a whole list, so a wrong order fails as well as a missing or extra
		// attachment.
		EXPECT_EQ(Fitted, std::vector<std::string>(Case.Fitted.begin(), Case.Fitted.end()));
		EXPECT_EQ(Gun.Mag, Case.Mag);
		EXPECT_FLOAT_EQ(Gun.ReloadPartial, Case.ReloadPartial);
		EXPECT_FLOAT_EQ(Gun.ReloadEmpty, Case.ReloadEmpty);
		EXPECT_FLOAT_EQ(Gun.RangeStart, Case.RangeStart);
		// Every gun of the fixture ends its fall-off at twice its start, and range modifiers scale both.
		EXPECT_FLOAT_EQ(Gun.RangeEnd, Case.RangeStart * 2.0f);
		EXPECT_FLOAT_EQ(Gun.SpreadHip, Case.SpreadHip);
		EXPECT_FLOAT_EQ(Gun.Move, Case.Move);
		EXPECT_FLOAT_EQ(Gun.AdsFov, Case.AdsFov);
		EXPECT_FLOAT_EQ(Gun.AdsTime, Case.AdsTime);
		EXPECT_FLOAT_EQ(Gun.RecoilUp, Case.RecoilUp);
		EXPECT_EQ(Gun.bQuiet, Case.bQuiet);
		EXPECT_EQ(Gun.Pellets, Case.Pellets);
		EXPECT_FLOAT_EQ(Gun.ShotInterval, Case.ShotInterval);
	}

	INSTANTIATE_TEST_SUITE_P(Cases, GunResolveTest, ::testing::ValuesIn(GunCases),
		[](const ::testing::TestParamInfo<FGunCase>& Info) { return std::string(Info.param.Name); });

	using GunRulesTest = FRulesFileTest;

	// Gives each number key a value other than the record's default, mostly unlike its neighbours,
	// so that an unread key shows.
	TEST_F(GunRulesTest, EveryKeyOfAGunEntryIsRead)
	{
		const FQIRNRulesData Rules = LoadRules(R"({"guns": {"launcher": {"name": "Night Launcher", "class": "launcher", "fire": "semi", "model": "launcher",
			"damage": [150, 140], "range": [50, 100], "head": 1.1, "rpm": 50, "mag": 1.5, "reserve": 4.4, "reload": [3.2, 3.4],
			"ads": 0.35, "adsFov": 48, "spread": [0.02, 0.005], "recoil": {"up": 0.05, "side": 0.015, "recover": 2.5, "kick": 1.5},
			"move": 0.88, "sprintOut": 0.3, "sway": 0.2, "scope": 1.5, "pellets": 2, "projectile": 1, "speed": 38, "gravity": 9.0,
			"fuse": 6, "radius": 6.5, "minDamage": 20, "arm": 5, "slots": ["optic", 3, "stock"]}}})");
		// Without attachments and perks no arithmetic touches the values, which is why the floats
		// below can be compared exactly. ShotInterval is computed and gets the tolerant
		// comparison.
		const FQIRNGun Gun = QIRNRules::ResolveGun(TEXT("launcher"), {}, {}, Rules);
		EXPECT_EQ(Utf8(Gun.Id), "launcher");
		EXPECT_EQ(Utf8(Gun.Name), "Night Launcher");
		EXPECT_EQ(Utf8(Gun.Class), "launcher");
		EXPECT_EQ(Utf8(Gun.Fire), "semi");
		EXPECT_EQ(Utf8(Gun.Model), "launcher");
		EXPECT_EQ(Gun.DamageNear, 150.0f);
		EXPECT_EQ(Gun.DamageFar, 140.0f);
		EXPECT_EQ(Gun.RangeStart, 50.0f);
		EXPECT_EQ(Gun.RangeEnd, 100.0f);
		EXPECT_EQ(Gun.Head, 1.1f);
		EXPECT_EQ(Gun.Rpm, 50.0f);
		// Whole-number fields are rounded, not cut off: 1.5 becomes 2 here and the reserve's 4.4
		// becomes 4.
		EXPECT_EQ(Gun.Mag, 2);
		EXPECT_EQ(Gun.Reserve, 4);
		EXPECT_EQ(Gun.ReloadPartial, 3.2f);
		EXPECT_EQ(Gun.ReloadEmpty, 3.4f);
		EXPECT_EQ(Gun.AdsTime, 0.35f);
		EXPECT_EQ(Gun.AdsFov, 48.0f);
		EXPECT_EQ(Gun.SpreadHip, 0.02f);
		EXPECT_EQ(Gun.SpreadAds, 0.005f);
		EXPECT_EQ(Gun.RecoilUp, 0.05f);
		EXPECT_EQ(Gun.RecoilSide, 0.015f);
		EXPECT_EQ(Gun.RecoilRecover, 2.5f);
		EXPECT_EQ(Gun.RecoilKick, 1.5f);
		EXPECT_EQ(Gun.Move, 0.88f);
		EXPECT_EQ(Gun.SprintOut, 0.3f);
		EXPECT_EQ(Gun.Sway, 0.2f);
		EXPECT_EQ(Gun.Scope, 1.5f);
		EXPECT_EQ(Gun.Pellets, 2);
		// The rules give the number 1 instead of true, and a number other than zero must count as
		// true.
		EXPECT_TRUE(Gun.bProjectile);
		EXPECT_EQ(Gun.Speed, 38.0f);
		EXPECT_EQ(Gun.Gravity, 9.0f);
		EXPECT_EQ(Gun.Fuse, 6.0f);
		EXPECT_EQ(Gun.Radius, 6.5f);
		EXPECT_EQ(Gun.MinDamage, 20.0f);
		EXPECT_EQ(Gun.Arm, 5.0f);
		// The 3 among the slots is no string and is left out; the entries around it keep their
		// order.
		ASSERT_EQ(Gun.Slots.Num(), 2);
		EXPECT_EQ(Utf8(Gun.Slots[0]), "optic");
		EXPECT_EQ(Utf8(Gun.Slots[1]), "stock");
		// 60 / 50 = 1.2.
		EXPECT_FLOAT_EQ(Gun.ShotInterval, 1.2f);
	}

	// Covers the last fallback: the id is unknown and there is no sidearm to take its place. The
	// result is an untouched record with an empty Id, to which neither the attachment nor the perk
	// is applied.
	TEST_F(GunRulesTest, WithoutASidearmEntryAnUnknownGunIsTheDefaultRecord)
	{
		const FQIRNRulesData Rules = LoadRules(R"({"guns": {"warden": {"mag": 30, "slots": ["mag"]}}, "attachments": {"extmag": {"slot": "mag", "mag": 2}}})");
		const FQIRNGun Gun = QIRNRules::ResolveGun(TEXT("nothing"), Strings({TEXT("extmag")}), Strings({TEXT("quickhands")}), Rules);
		// The expected numbers come from a fresh record, so most of this test holds when a default
		// changes; only the shot interval is written out.
		const FQIRNGun Default;
		EXPECT_EQ(Utf8(Gun.Id), "");
		EXPECT_EQ(Utf8(Gun.Name), "");
		EXPECT_EQ(Gun.Mag, Default.Mag);
		EXPECT_EQ(Gun.ReloadPartial, Default.ReloadPartial);
		EXPECT_EQ(Gun.Slots.Num(), 0);
		EXPECT_EQ(Gun.Attachments.Num(), 0);
		EXPECT_EQ(Gun.ShotInterval, 0.1f);
	}

	TEST(GunDamage, FallsOffLinearlyBetweenTheRanges)
	{
		FQIRNGun Gun;
		Gun.RangeStart = 20.0f;
		Gun.RangeEnd = 40.0f;
		Gun.DamageNear = 25.0f;
		Gun.DamageFar = 20.0f;
		// 5 damage are lost over 20 units of distance: at 30 half of it, 25 - 2.5 = 22.5, and at
		// 35 three quarters, 25 - 3.75 = 21.25. Both ends belong to the flat parts.
		const struct
		{
			float Distance;
			float Expected;
		} Wide[] = {{0.0f, 25.0f}, {10.0f, 25.0f}, {20.0f, 25.0f}, {30.0f, 22.5f}, {35.0f, 21.25f}, {40.0f, 20.0f}, {50.0f, 20.0f}};
		for (const auto& Row : Wide)
		{
			EXPECT_FLOAT_EQ(Gun.DamageAt(Row.Distance), Row.Expected) << Row.Distance;
		}
		// With both ends at 20 there is no distance to divide by: 20 itself still gives the near
		// damage and anything beyond it the far damage.
		Gun.RangeEnd = 20.0f;
		EXPECT_EQ(Gun.DamageAt(20.0f), 25.0f);
		EXPECT_EQ(Gun.DamageAt(20.5f), 20.0f);
		// Ends the wrong way round: the near damage up to the start, the far damage from the end.
		Gun.RangeStart = 40.0f;
		// 30 lies beyond the end of 20 but before the start of 40, so this pins down that the
		// start is tested first.
		EXPECT_EQ(Gun.DamageAt(30.0f), 25.0f);
		EXPECT_EQ(Gun.DamageAt(45.0f), 20.0f);
	}

	TEST_F(GunRulesTest, KindsDisplayNamesAndAttachmentNames)
	{
		const FQIRNRulesData Rules = LoadRules(R"({"guns": {"warden": {"name": "Warden Carbine", "class": "ar"}, "sidearm": {"name": "Sidearm", "class": "Pistol"},
			"launcher": {"class": "launcher"}, "plain": {}, "knife": {"class": "launcher", "name": "Museum Knife"}},
			"legacyGun": {"m4": "warden", "pistol": "sidearm", "blade": "knife"},
			"attachments": {"extmag": {"name": "Extended Mag"}, "bare": {}}})");
		// A gun without a name is shown as its id in capitals. The id "knife" is shown as KNIFE
		// although its entry has a name, while "blade", a legacy id for the same entry, shows that
		// name. Some ids that are no guns have fixed texts, matched without case: "nightstrike"
		// gets a space and "oob" is blank.
		const struct
		{
			const TCHAR* Id;
			const char* Kind;
			const char* Display;
		} Rows[] = {
			{TEXT("warden"), "rifle", "Warden Carbine"},
			{TEXT("m4"), "rifle", "Warden Carbine"},
			{TEXT("sidearm"), "pistol", "Sidearm"},
			{TEXT("pistol"), "pistol", "Sidearm"},
			{TEXT("launcher"), "launcher", "LAUNCHER"},
			{TEXT("plain"), "rifle", "PLAIN"},
			{TEXT("blade"), "launcher", "Museum Knife"},
			{TEXT("knife"), "launcher", "KNIFE"},
			{TEXT("unknown"), "rifle", "UNKNOWN"},
			{TEXT("frag"), "rifle", "FRAG"},
			{TEXT("sentry"), "rifle", "SENTRY"},
			{TEXT("drone"), "rifle", "DRONE"},
			{TEXT("nightstrike"), "rifle", "NIGHT STRIKE"},
			{TEXT("NightStrike"), "rifle", "NIGHT STRIKE"},
			{TEXT("oob"), "rifle", ""},
			{TEXT("OOB"), "rifle", ""},
			{TEXT(""), "rifle", ""},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_EQ(Utf8(QIRNRules::GetGunKind(Row.Id, Rules)), Row.Kind) << Utf8(Row.Id);
			EXPECT_EQ(Utf8(QIRNRules::GetWeaponDisplayName(Row.Id, Rules)), Row.Display) << Utf8(Row.Id);
		}
		// HasGun ignores case but does not follow legacy ids, so "m4" is no gun to it although
		// ResolveGunId turns it into one.
		EXPECT_TRUE(QIRNRules::HasGun(TEXT("Warden"), Rules));
		EXPECT_FALSE(QIRNRules::HasGun(TEXT("m4"), Rules));
		EXPECT_FALSE(QIRNRules::HasGun(TEXT(""), Rules));
		EXPECT_EQ(Utf8(QIRNRules::ResolveGunId(TEXT("m4"), Rules)), "warden");
		EXPECT_EQ(Utf8(QIRNRules::ResolveGunId(TEXT("warden"), Rules)), "warden");
		// An unknown id gives an empty string even though these rules have a sidearm; falling back
		// to the sidearm is left to ResolveGun.
		EXPECT_EQ(Utf8(QIRNRules::ResolveGunId(TEXT("nothing"), Rules)), "");
		EXPECT_EQ(Utf8(QIRNRules::GetAttachmentName(TEXT("EXTMAG"), Rules)), "Extended Mag");
		// Without a name, or without an entry as in the next check, the id is returned as it was
		// passed and not in capitals, unlike a weapon's name.
		EXPECT_EQ(Utf8(QIRNRules::GetAttachmentName(TEXT("bare"), Rules)), "bare");
		EXPECT_EQ(Utf8(QIRNRules::GetAttachmentName(TEXT("Nothing"), Rules)), "Nothing");
	}

	TEST(GunKinds, WithoutRulesOnlyTheKnifeIsAPistol)
	{
		// The new directory holds no file, so the rules are built from a path where nothing exists
		// and the lookups have to manage without entries.
		FScopedTempDir Empty;
		const FQIRNRulesData Rules(Empty / TEXT("rules.json"));
		// The knife is a pistol only where no entry says otherwise: in the test above its entry
		// has the class "launcher", and that one counts.
		EXPECT_EQ(Utf8(QIRNRules::GetGunKind(TEXT("Knife"), Rules)), "pistol");
		EXPECT_EQ(Utf8(QIRNRules::GetGunKind(TEXT("sidearm"), Rules)), "rifle");
		EXPECT_EQ(Utf8(QIRNRules::GetWeaponDisplayName(TEXT("sidearm"), Rules)), "SIDEARM");
	}
}
