// The hand-written rules of Fixtures/rules.json, with every expected value worked out by hand
// from the file, so that a key read into the wrong field or a wrong step fails.

#include "RulesTestSupport.h"

#include "JsonTestHelpers.h"
#include "QIRNGun.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	// Builds the path from the QIRN_ROOT environment variable. If it is unset the result is an
	// empty path, since a null pointer must not reach the conversion. The converted text lives
	// only until the end of the expression, so it is copied into an FString there.
	FString FixturePath()
	{
		const char* Root = std::getenv("QIRN_ROOT");
		return Root ? FString(UTF8_TO_TCHAR(Root)) + TEXT("/Tests/Rules/Fixtures/rules.json") : FString();
	}

	class FixtureRulesTest : public ::testing::Test
	{
	protected:
		// GoogleTest creates a new fixture object for each test, so the file is loaded again each
		// time and no test sees another's data.
		const FQIRNRulesData Rules{FixturePath()};
	};

	// Turns engine strings into standard ones, which GoogleTest can compare and print. The order
	// is kept, so lists in a different order count as different.
	std::vector<std::string> Texts(const TArray<FString>& Strings)
	{
		std::vector<std::string> Result;
		for (const FString& Text : Strings)
		{
			Result.push_back(Utf8(Text));
		}
		return Result;
	}

	// Every field of the record, by its name in the record.
	void ExpectGun(const FQIRNGun& Expected, const FQIRNGun& Actual)
	{
		// Pairs each name with a pointer to the member, so one loop can compare the fields and a
		// failure says which one differs. A field added to FQIRNGun needs a row in one of these
		// tables, or it is not compared.
		const struct
		{
			const char* Name;
			FString FQIRNGun::*Field;
		} Strings[] = {{"Id", &FQIRNGun::Id}, {"Name", &FQIRNGun::Name}, {"Class", &FQIRNGun::Class}, {"Fire", &FQIRNGun::Fire},
			{"Model", &FQIRNGun::Model}};
		// Floats are compared with GoogleTest's tolerance of a few units in the last place: a
		// value such as 1.68 comes out of several multiplications and need not match the literal
		// to the bit.
		const struct
		{
			const char* Name;
			float FQIRNGun::*Field;
		} Floats[] = {{"DamageNear", &FQIRNGun::DamageNear}, {"DamageFar", &FQIRNGun::DamageFar}, {"RangeStart", &FQIRNGun::RangeStart},
			{"RangeEnd", &FQIRNGun::RangeEnd}, {"Head", &FQIRNGun::Head}, {"Rpm", &FQIRNGun::Rpm},
			{"ReloadPartial", &FQIRNGun::ReloadPartial}, {"ReloadEmpty", &FQIRNGun::ReloadEmpty}, {"AdsTime", &FQIRNGun::AdsTime},
			{"AdsFov", &FQIRNGun::AdsFov}, {"SpreadHip", &FQIRNGun::SpreadHip}, {"SpreadAds", &FQIRNGun::SpreadAds},
			{"RecoilUp", &FQIRNGun::RecoilUp}, {"RecoilSide", &FQIRNGun::RecoilSide}, {"RecoilRecover", &FQIRNGun::RecoilRecover},
			{"RecoilKick", &FQIRNGun::RecoilKick}, {"Move", &FQIRNGun::Move}, {"SprintOut", &FQIRNGun::SprintOut},
			{"Sway", &FQIRNGun::Sway}, {"Scope", &FQIRNGun::Scope}, {"Speed", &FQIRNGun::Speed}, {"Gravity", &FQIRNGun::Gravity},
			{"Fuse", &FQIRNGun::Fuse}, {"Radius", &FQIRNGun::Radius}, {"MinDamage", &FQIRNGun::MinDamage}, {"Arm", &FQIRNGun::Arm},
			{"ShotInterval", &FQIRNGun::ShotInterval}};
		const struct
		{
			const char* Name;
			int32 FQIRNGun::*Field;
		} Integers[] = {{"Mag", &FQIRNGun::Mag}, {"Reserve", &FQIRNGun::Reserve}, {"Pellets", &FQIRNGun::Pellets}};

		for (const auto& Field : Strings)
		{
			EXPECT_EQ(Utf8(Actual.*Field.Field), Utf8(Expected.*Field.Field)) << Field.Name;
		}
		for (const auto& Field : Floats)
		{
			EXPECT_FLOAT_EQ(Actual.*Field.Field, Expected.*Field.Field) << Field.Name;
		}
		for (const auto& Field : Integers)
		{
			EXPECT_EQ(Actual.*Field.Field, Expected.*Field.Field) << Field.Name;
		}
		// The flags and the lists don't fit the tables above and are compared one by one.
		EXPECT_EQ(Actual.bProjectile, Expected.bProjectile);
		EXPECT_EQ(Actual.bQuiet, Expected.bQuiet);
		EXPECT_EQ(Texts(Actual.Slots), Texts(Expected.Slots));
		EXPECT_EQ(Texts(Actual.Attachments), Texts(Expected.Attachments));
	}

	TEST_F(FixtureRulesTest, MoveKeysFillTheirOwnFields)
	{
		// No two of these numbers are equal, so two keys read into each other's fields can't go
		// unnoticed. Keep it so when a field is added.
		FQIRNMoveTuning Expected;
		Expected.Walk = 6.5f;
		Expected.Ads = 3.25f;
		Expected.Crouch = 2.75f;
		Expected.Sprint = 9.25f;
		Expected.TacSprint = 11.75f;
		Expected.TacTime = 3.5f;
		Expected.TacRecharge = 5.5f;
		Expected.AccelGround = 55.0f;
		Expected.AccelAir = 11.0f;
		Expected.Friction = 9.0f;
		Expected.Jump = 4.25f;
		Expected.SlideSpeed = 12.5f;
		Expected.SlideTime = 0.875f;
		Expected.RollSpeed = 10.25f;
		Expected.RollTime = 0.5f;
		Expected.DiveSpeed = 8.5f;
		Expected.DiveUp = 3.125f;
		Expected.DiveTime = 0.375f;
		Expected.StandH = 1.75f;
		Expected.CrouchH = 1.125f;
		Expected.Eye = 1.625f;
		Expected.CrouchDrop = 0.4375f;
		Expected.Fov = 92.0f;
		Expected.AdsFov = 60.0f;
		Expected.SprintFov = 7.0f;
		ExpectMoveTuning(Expected, QIRNRules::GetMoveTuning(Rules));
		// Lists the current guns only: the retired id "oldranger" still resolves to a gun but is
		// no key of its own. The order is compared too.
		EXPECT_EQ(Texts(QIRNRules::GetGunKeys(Rules)), (std::vector<std::string>{"ranger", "scatter", "sidearm", "thumper"}));
	}

	// One request to the resolver and the complete record it must give. Holding the whole record,
	// not just the changed fields, also catches a modifier that touches a field it should leave
	// alone.
	struct FFixtureGunCase
	{
		// Becomes part of the test's name, so it has to be unique in the table and made of
		// letters, digits or underscores.
		const char* Name;
		const TCHAR* Id;
		std::vector<const TCHAR*> Attachments;
		std::vector<const TCHAR*> Perks;
		FQIRNGun Expected;
	};

	// The rifle as the file gives it; the cases below change only what they name.
	FQIRNGun Ranger()
	{
		FQIRNGun Gun;
		Gun.Id = TEXT("ranger");
		Gun.Name = TEXT("Ranger Rifle");
		Gun.Class = TEXT("ar");
		Gun.Fire = TEXT("auto");
		Gun.Model = TEXT("ranger");
		Gun.DamageNear = 30.0f;
		Gun.DamageFar = 18.0f;
		Gun.RangeStart = 15.0f;
		Gun.RangeEnd = 35.0f;
		Gun.Head = 1.5f;
		Gun.Rpm = 750.0f;
		Gun.Mag = 24;
		Gun.Reserve = 96;
		Gun.ReloadPartial = 2.0f;
		Gun.ReloadEmpty = 2.5f;
		Gun.AdsTime = 0.3125f;
		Gun.AdsFov = 50.0f;
		Gun.SpreadHip = 0.05f;
		Gun.SpreadAds = 0.0025f;
		Gun.RecoilUp = 0.02f;
		Gun.RecoilSide = 0.01f;
		Gun.RecoilRecover = 4.5f;
		Gun.RecoilKick = 0.75f;
		Gun.Move = 0.9f;
		Gun.SprintOut = 0.25f;
		Gun.Sway = 0.125f;
		Gun.Scope = 1.25f;
		Gun.Slots = {TEXT("optic"), TEXT("mag"), TEXT("muzzle")};
		// 60 s / 750 rounds per minute = 0.08 s.
		Gun.ShotInterval = 0.08f;
		return Gun;
	}

	// Every attachment slot filled and every perk: acog (ads 0.3125 + 0.0625, ads fov 50 x 0.8 = 40
	// capped at 36), longmag (mag 24 x 1.25 = 30, reloads x 1.2), silencer (range x 0.8, recoil x 0.75,
	// quiet), then quickhands (reloads x 0.7), steadyaim (hip x 0.65) and lightweight (move x 1.07).
	FQIRNGun FittedRanger()
	{
		FQIRNGun Gun = Ranger();
		Gun.AdsTime = 0.375f;
		Gun.AdsFov = 36.0f;
		Gun.Mag = 30;
		// The attachment and the perk multiply: 2.0 x 1.2 x 0.7 = 1.68, and 2.5 x 1.2 x 0.7 = 2.1
		// for the empty magazine.
		Gun.ReloadPartial = 1.68f;
		Gun.ReloadEmpty = 2.1f;
		// Both ends of the fall-off shrink by the same factor: 15 x 0.8 = 12 and 35 x 0.8 = 28.
		Gun.RangeStart = 12.0f;
		Gun.RangeEnd = 28.0f;
		// The recoil factor applies to up, side and kick: 0.02, 0.01 and 0.75 times 0.75.
		// RecoilRecover is not scaled and keeps the rifle's 4.5.
		Gun.RecoilUp = 0.015f;
		Gun.RecoilSide = 0.0075f;
		Gun.RecoilKick = 0.5625f;
		Gun.bQuiet = true;
		// 0.05 x 0.65 = 0.0325. The perk leaves SpreadAds at the rifle's 0.0025.
		Gun.SpreadHip = 0.0325f;
		Gun.Move = 0.963f;
		Gun.Attachments = {TEXT("acog"), TEXT("longmag"), TEXT("silencer")};
		return Gun;
	}

	FQIRNGun Scatter()
	{
		// Fields not set here, such as Head, AdsTime and the recoil, keep the defaults of the
		// record, so the comparison also covers what a gun gets for them.
		FQIRNGun Gun;
		Gun.Id = TEXT("scatter");
		Gun.Name = TEXT("Scatter Gun");
		Gun.Class = TEXT("shotgun");
		Gun.Fire = TEXT("pump");
		Gun.Model = TEXT("scatter");
		Gun.DamageNear = 12.0f;
		Gun.DamageFar = 4.0f;
		Gun.RangeStart = 5.0f;
		Gun.RangeEnd = 15.0f;
		Gun.Rpm = 70.0f;
		Gun.Mag = 5;
		Gun.Reserve = 24;
		Gun.ReloadPartial = 0.5f;
		Gun.ReloadEmpty = 0.75f;
		Gun.Pellets = 8;
		Gun.Slots = {TEXT("mag")};
		// Written as a quotient because 60 / 70 has no finite decimal form; it is about 0.857 s.
		Gun.ShotInterval = 60.0f / 70.0f;
		return Gun;
	}

	// The shotgun's magazine takes the fixed factor: 5 x 1.34 = 6.7, so 7 (1.25 would give 6).
	FQIRNGun ScatterWithLongMag()
	{
		FQIRNGun Gun = Scatter();
		Gun.Mag = 7;
		// The fixed factor replaces only the magazine's own; the reload factor still applies: 0.5
		// x 1.2 = 0.6 and 0.75 x 1.2 = 0.9.
		Gun.ReloadPartial = 0.6f;
		Gun.ReloadEmpty = 0.9f;
		Gun.Attachments = {TEXT("longmag")};
		return Gun;
	}

	FQIRNGun Sidearm()
	{
		// Apart from its texts, only the magazine and the slot differ from a default record, so
		// this gun shows the defaults almost unmixed.
		FQIRNGun Gun;
		Gun.Id = TEXT("sidearm");
		Gun.Name = TEXT("Service Pistol");
		Gun.Class = TEXT("pistol");
		Gun.Fire = TEXT("semi");
		Gun.Model = TEXT("sidearm");
		Gun.Mag = 12;
		Gun.Slots = {TEXT("muzzle")};
		return Gun;
	}

	FQIRNGun SilencedSidearm()
	{
		// The silencer scales default values here: range 20 and 40 x 0.8 = 16 and 32, recoil 0.01,
		// 0.005 and 0.6 x 0.75 = 0.0075, 0.00375 and 0.45. A changed default in FQIRNGun therefore
		// shows up in these numbers.
		FQIRNGun Gun = Sidearm();
		Gun.RangeStart = 16.0f;
		Gun.RangeEnd = 32.0f;
		Gun.RecoilUp = 0.0075f;
		Gun.RecoilSide = 0.00375f;
		Gun.RecoilKick = 0.45f;
		Gun.bQuiet = true;
		Gun.Attachments = {TEXT("silencer")};
		return Gun;
	}

	FQIRNGun Thumper()
	{
		// Has no slots, so the case that asks for a long magazine expects this same record with
		// Mag still 1.
		FQIRNGun Gun;
		Gun.Id = TEXT("thumper");
		Gun.Name = TEXT("Thumper");
		Gun.Class = TEXT("launcher");
		Gun.Fire = TEXT("semi");
		Gun.Model = TEXT("thumper");
		Gun.DamageNear = 100.0f;
		// Near and far damage are equal, so distance makes no difference to this gun's damage.
		Gun.DamageFar = 100.0f;
		Gun.Rpm = 40.0f;
		Gun.Mag = 1;
		Gun.Reserve = 3;
		Gun.bProjectile = true;
		Gun.Speed = 40.0f;
		Gun.Gravity = 9.5f;
		Gun.Fuse = 3.0f;
		Gun.Radius = 4.5f;
		Gun.MinDamage = 15.0f;
		Gun.Arm = 2.0f;
		// 60 s / 40 rounds per minute = 1.5 s.
		Gun.ShotInterval = 1.5f;
		return Gun;
	}

	// The retired id must give a record whose Id is "ranger", not the id asked for. For an unknown
	// id the attachments are fitted to the sidearm that takes its place. For the shotgun the
	// silencer is dropped for want of a muzzle slot, and the magazine listed after it is still
	// fitted.
	const FFixtureGunCase FixtureGunCases[] = {
		{"Rifle", TEXT("ranger"), {}, {}, Ranger()},
		{"RetiredIdGivesTheCurrentGun", TEXT("oldranger"), {}, {}, Ranger()},
		{"RifleWithEverySlotAndPerk", TEXT("ranger"), {TEXT("acog"), TEXT("longmag"), TEXT("silencer")},
			{TEXT("quickhands"), TEXT("steadyaim"), TEXT("lightweight")}, FittedRanger()},
		{"Shotgun", TEXT("scatter"), {}, {}, Scatter()},
		{"ShotgunMagazineAndASlotItLacks", TEXT("scatter"), {TEXT("silencer"), TEXT("longmag")}, {}, ScatterWithLongMag()},
		{"Pistol", TEXT("sidearm"), {}, {}, Sidearm()},
		{"UnknownIdGivesTheSidearm", TEXT("nothing"), {TEXT("silencer")}, {}, SilencedSidearm()},
		{"Launcher", TEXT("thumper"), {TEXT("longmag")}, {}, Thumper()},
	};

	// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
	// struct. Without it a failing case would be printed as raw bytes.
	void PrintTo(const FFixtureGunCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	// Joins the loaded rules of the fixture with the case parameter, so the test body has both.
	class FixtureGunTest : public FixtureRulesTest, public ::testing::WithParamInterface<FFixtureGunCase>
	{
	};

	TEST_P(FixtureGunTest, ResolvesToTheHandWorkedRecord)
	{
		const FFixtureGunCase& Case = GetParam();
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
		ExpectGun(Case.Expected, QIRNRules::ResolveGun(Case.Id, Attachments, Perks, Rules));
	}

	INSTANTIATE_TEST_SUITE_P(Guns, FixtureGunTest, ::testing::ValuesIn(FixtureGunCases),
		[](const ::testing::TestParamInfo<FFixtureGunCase>& Info) { return std::string(Info.param.Name); });

	TEST_F(FixtureRulesTest, DamageFallsOffOverTheResolvedRange)
	{
		// These three must be locals that outlive the table below, because its rows hold
		// references to them.
		const FQIRNGun Plain = QIRNRules::ResolveGun(TEXT("ranger"), {}, {}, Rules);
		const FQIRNGun Fitted = QIRNRules::ResolveGun(TEXT("ranger"), Strings({TEXT("silencer")}), {}, Rules);
		const FQIRNGun Shotgun = QIRNRules::ResolveGun(TEXT("scatter"), {}, {}, Rules);
		// The rifle loses 12 damage between 15 and 35: at 25, halfway, 24 are left, and at 30,
		// three quarters on, 30 - 9 = 21. The silencer moves the range to 12 to 28, so its halfway
		// point with 24 is at 20. The shotgun falls from 12 to 4 between 5 and 15, which gives 8
		// at 10.
		const struct
		{
			const FQIRNGun& Gun;
			float Distance;
			float Expected;
		} Rows[] = {
			{Plain, 10.0f, 30.0f}, {Plain, 15.0f, 30.0f}, {Plain, 25.0f, 24.0f}, {Plain, 30.0f, 21.0f}, {Plain, 35.0f, 18.0f}, {Plain, 50.0f, 18.0f},
			{Fitted, 12.0f, 30.0f}, {Fitted, 20.0f, 24.0f}, {Fitted, 28.0f, 18.0f},
			{Shotgun, 10.0f, 8.0f}, {Shotgun, 15.0f, 4.0f},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_FLOAT_EQ(Row.Gun.DamageAt(Row.Distance), Row.Expected) << Utf8(Row.Gun.Id) << " at " << Row.Distance;
		}
	}

	TEST_F(FixtureRulesTest, KindsAndNamesOfTheFixtureGuns)
	{
		// An unknown id is not treated as in ResolveGun: it does not become the sidearm but counts
		// as a rifle and is shown in capitals. The shotgun's class also comes out as the kind
		// "rifle".
		const struct
		{
			const TCHAR* Id;
			const char* Kind;
			const char* Display;
		} Rows[] = {
			{TEXT("ranger"), "rifle", "Ranger Rifle"},
			{TEXT("oldranger"), "rifle", "Ranger Rifle"},
			{TEXT("scatter"), "rifle", "Scatter Gun"},
			{TEXT("sidearm"), "pistol", "Service Pistol"},
			{TEXT("thumper"), "launcher", "Thumper"},
			{TEXT("nothing"), "rifle", "NOTHING"},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_EQ(Utf8(QIRNRules::GetGunKind(Row.Id, Rules)), Row.Kind) << Utf8(Row.Id);
			EXPECT_EQ(Utf8(QIRNRules::GetWeaponDisplayName(Row.Id, Rules)), Row.Display) << Utf8(Row.Id);
		}
		EXPECT_EQ(Utf8(QIRNRules::GetAttachmentName(TEXT("acog"), Rules)), "Acog");
		EXPECT_EQ(Utf8(QIRNRules::GetAttachmentName(TEXT("longmag"), Rules)), "Long Mag");
	}
}
