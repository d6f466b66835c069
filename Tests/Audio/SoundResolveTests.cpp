// Name resolution of the sound service: aliases, numbered variants, fire fall-backs, the caches of
// found and missing assets, and names that come from outside the game.
#include "SoundTestSupport.h"

#include <set>

namespace
{
	// The service on its own: resolution needs no world.
	class SoundResolveTest : public ::testing::Test
	{
	protected:
		// The service remembers found and missing assets, so a new one is made together with an
		// empty registry and zeroed load counters. Reusing a service would carry old answers into
		// the next test.
		void SetUp() override
		{
			FAssetRegistry::UnregisterAll();
			FAssetRegistry::ResetLoadAttempts();
			Audio = NewObject<UQIRNAudio>(GetTransientPackage(), UQIRNAudio::StaticClass());
			// Audio is a raw pointer that the garbage collector does not see; rooting the object
			// keeps it alive during the test.
			Audio->AddToRoot();
		}
		void TearDown() override
		{
			// Unrooting comes first, since the collection that follows would otherwise keep the
			// service alive.
			Audio->RemoveFromRoot();
			CollectGarbage();
			FAssetRegistry::UnregisterAll();
		}

		// Every asset name the request resolves to over many calls.
		std::set<FString> Resolutions(const TCHAR* Requested, int32 Calls = 200)
		{
			std::set<FString> Names;
			// One request may give a different variant each time, so a single call proves little.
			// With three variants drawn evenly, the chance of missing one in 200 calls is
			// negligible.
			for (int32 Call = 0; Call < Calls; ++Call)
			{
				Names.insert(Audio->ResolveSound(Requested).ToString());
			}
			return Names;
		}

		UQIRNAudio* Audio = nullptr;
	};

	struct FResolveCase
	{
		const char* Label;
		std::vector<const TCHAR*> Assets;
		const TCHAR* Requested;
		// The complete set, not a sample: an extra name fails the case as much as a missing one. A
		// request that finds nothing gives the text "None", the empty FName.
		std::set<FString> Expected;
	};
}

TEST_F(SoundResolveTest, ResolvesAliasesVariantsAndFallbacks)
{
	const FResolveCase Cases[] = {
		{"variants stop at the first gap", {TEXT("SFX_Step_01"), TEXT("SFX_Step_02"), TEXT("SFX_Step_03"), TEXT("SFX_Step_05")}, TEXT("SFX_Step"),
		 {TEXT("SFX_Step_01"), TEXT("SFX_Step_02"), TEXT("SFX_Step_03")}},
		{"a plain asset hides its variants", {TEXT("SFX_Land"), TEXT("SFX_Land_01")}, TEXT("SFX_Land"), {TEXT("SFX_Land")}},
		{"alias", {TEXT("S_QIRN_HitTick")}, TEXT("SFX_HitTick"), {TEXT("S_QIRN_HitTick")}},
		{"alias target asked directly", {TEXT("S_QIRN_HitTick")}, TEXT("S_QIRN_HitTick"), {TEXT("S_QIRN_HitTick")}},
		{"shotgun falls back through the launcher to the rifle", {TEXT("SFX_Rifle_Fire_01"), TEXT("SFX_Rifle_Fire_02")}, TEXT("SFX_Shotgun_Fire"),
		 {TEXT("SFX_Rifle_Fire_01"), TEXT("SFX_Rifle_Fire_02")}},
		{"shotgun stops at the launcher when it has sounds", {TEXT("SFX_Launcher_Fire_01"), TEXT("SFX_Rifle_Fire_01")}, TEXT("SFX_Shotgun_Fire"),
		 {TEXT("SFX_Launcher_Fire_01")}},
		{"suppressed falls back to the pistol", {TEXT("SFX_Pistol_Fire_01")}, TEXT("SFX_Suppressed_Fire"), {TEXT("SFX_Pistol_Fire_01")}},
		{"the rifle has no fall-back", {TEXT("SFX_Pistol_Fire_01")}, TEXT("SFX_Rifle_Fire"), {TEXT("None")}},
		{"no asset at all", {}, TEXT("SFX_Nothing"), {TEXT("None")}},
	};
	for (const FResolveCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		// Each case needs its own service and registry, because a name that failed in one case
		// would stay missing in the next. The fixture's own SetUp and TearDown still pair up
		// around the loop.
		TearDown();
		SetUp();
		// RegisterSounds takes an initializer list, which a vector cannot become, so the assets go
		// in one by one.
		for (const TCHAR* Asset : Case.Assets)
		{
			RegisterSounds({Asset});
		}
		EXPECT_EQ(Resolutions(Case.Requested), Case.Expected);
	}
}

TEST_F(SoundResolveTest, TakesTwelveVariantsAtMost)
{
	for (int32 Variant = 1; Variant <= 13; ++Variant)
	{
		FAssetRegistry::Register(SoundPath(*FString::Printf(TEXT("SFX_Many_%02d"), Variant)), USoundWave::StaticClass());
	}
	// Twelve variants need more draws than the default 200 to make a missing one practically
	// impossible.
	const std::set<FString> Names = Resolutions(TEXT("SFX_Many"), 600);
	EXPECT_EQ(Names.size(), 12u);
	EXPECT_EQ(Names.count(TEXT("SFX_Many_13")), 0u);
	// Zero attempts show that the limit ends the search itself: the thirteenth asset is not looked
	// for, rather than found and dropped.
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(SoundPath(TEXT("SFX_Many_13"))), 0);
}

TEST_F(SoundResolveTest, LooksEachMissingAssetUpOncePerRun)
{
	RegisterSounds({TEXT("SFX_Step_01"), TEXT("SFX_Step_02")});
	// Repeated rounds would raise the counters below if an answer were not remembered. "sfx_step"
	// shares the memory of "SFX_Step", since names ignore case.
	for (int32 Call = 0; Call < 5; ++Call)
	{
		Audio->ResolveSound(TEXT("SFX_Step"));
		Audio->ResolveSound(TEXT("sfx_step"));
		Audio->ResolveSound(TEXT("SFX_Shotgun_Fire"));
	}
	// The plain name and the first gap were probed once; the two variants loaded once.
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(SoundPath(TEXT("SFX_Step"))), 1);
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(SoundPath(TEXT("SFX_Step_01"))), 1);
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(SoundPath(TEXT("SFX_Step_03"))), 1);
	// The shotgun request fails at its own first variant and goes on down the chain to the rifle.
	// Both failures are remembered, so five rounds cost one attempt each.
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(SoundPath(TEXT("SFX_Shotgun_Fire_01"))), 1);
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(SoundPath(TEXT("SFX_Rifle_Fire_01"))), 1);

	// A sound added later is not found for a name that already failed.
	RegisterSounds({TEXT("SFX_Late")});
	// This name was not asked for before it was registered, so there is no remembered failure and
	// it loads.
	EXPECT_TRUE(Audio->LoadSound(TEXT("SFX_Late")) != nullptr);
	// This first request records the failure that the registration below cannot undo, so sounds
	// have to be registered before they are first asked for.
	EXPECT_TRUE(Audio->ResolveSound(TEXT("SFX_Missing")).IsNone());
	RegisterSounds({TEXT("SFX_Missing")});
	EXPECT_TRUE(Audio->ResolveSound(TEXT("SFX_Missing")).IsNone());
	EXPECT_EQ(Audio->LoadSound(TEXT("SFX_Missing")), nullptr);
}

TEST_F(SoundResolveTest, NamesFromOutsideNeverLeaveTheAudioFolder)
{
	RegisterSounds({TEXT("SFX_Step_01")});
	// The asset outside the folder really exists, so a name that escaped would find it and show up
	// here.
	FAssetRegistry::Register(TEXT("/Game/QIRN/Secret/Data.Data"), USoundWave::StaticClass());
	// Several entries lie close to a valid name: the last is a registered sound plus a line break,
	// and another adds an object name after a dot.
	const TCHAR* Bad[] = {
		TEXT("../Secret/Data"), TEXT("SFX_Step/../../Secret/Data"), TEXT("SFX Step"), TEXT("SFX_Step.SFX_Step_01"), TEXT(""), TEXT("SFX\\Step"),
		TEXT("SFX_Step_01\n"),
	};
	for (const TCHAR* Name : Bad)
	{
		EXPECT_TRUE(Audio->ResolveSound(Name).IsNone()) << TCHAR_TO_UTF8(Name);
		// LoadSound takes a name directly, without going through ResolveSound, so it has to refuse
		// the same names itself.
		EXPECT_EQ(Audio->LoadSound(FName(Name)), nullptr) << TCHAR_TO_UTF8(Name);
	}
	// Built from valid characters and registered below, the 80-character name can be refused for
	// its length alone.
	FString Long = TEXT("SFX_");
	while (Long.Len() < 80)
	{
		Long += TEXT("A");
	}
	FAssetRegistry::Register(SoundPath(*Long), USoundWave::StaticClass());
	EXPECT_TRUE(Audio->ResolveSound(Long).IsNone());
	// Finding nothing is not enough: the count shows that the outside asset was not even asked
	// for.
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(TEXT("/Game/QIRN/Secret/Data.Data")), 0);
	// A well-formed name still resolves.
	EXPECT_EQ(Audio->ResolveSound(TEXT("SFX_Step")).ToString(), TEXT("SFX_Step_01"));
}

TEST_F(SoundResolveTest, PresetsAttenuateNearAndFar)
{
	// The presets are reached through the sounds they are played with.
	FWorldHarness Game(SoundGame(TEXT("L_QIRN_Terminal")));
	RegisterSounds({TEXT("SFX_Impact_01")});
	// Opening the map may already have started sounds, so the log is emptied before the two calls.
	FAudioLog::Clear();
	// The two calls differ in the last argument alone, which picks the near preset for false and
	// the far one for true.
	GameAudio(Game)->PlayNamedAtLocation(TEXT("SFX_Impact_01"), FVector(100.0, 0.0, 0.0), 1.0f, 1.0f, false);
	GameAudio(Game)->PlayNamedAtLocation(TEXT("SFX_Impact_01"), FVector(100.0, 0.0, 0.0), 1.0f, 1.0f, true);
	const TArray<FAudioLogEntry> Started = FAudioLog::GetStarted(SoundPath(TEXT("SFX_Impact_01")));
	ASSERT_EQ(Started.Num(), 2);
	ASSERT_TRUE(Started[0].Attenuation.IsValid() && Started[1].Attenuation.IsValid());
	const FSoundAttenuationSettings& Near = Started[0].Attenuation->Attenuation;
	const FSoundAttenuationSettings& Far = Started[1].Attenuation->Attenuation;
	for (const FSoundAttenuationSettings* Preset : {&Near, &Far})
	{
		EXPECT_EQ(Preset->DistanceAlgorithm, EAttenuationDistanceModel::NaturalSound);
		EXPECT_EQ(Preset->AttenuationShape, EAttenuationShape::Sphere);
		EXPECT_FLOAT_EQ(Preset->dBAttenuationAtMax, -50.0f);
		EXPECT_TRUE(Preset->bAttenuate && Preset->bSpatialize && Preset->bAttenuateWithLPF);
		EXPECT_FLOAT_EQ(Preset->LPFFrequencyAtMin, 20000.0f);
	}
	// For a sphere, the first extent is its radius. The near preset falls off from 200 over a
	// further 2800, so it ends at 3000, where the low-pass filter also reaches its maximum; the
	// far one ends at 500 + 9000 = 9500.
	EXPECT_EQ(Near.AttenuationShapeExtents, FVector(200.0, 0.0, 0.0));
	EXPECT_FLOAT_EQ(Near.FalloffDistance, 2800.0f);
	EXPECT_FLOAT_EQ(Near.LPFRadiusMin, 600.0f);
	EXPECT_FLOAT_EQ(Near.LPFRadiusMax, 3000.0f);
	EXPECT_FLOAT_EQ(Near.LPFFrequencyAtMax, 3000.0f);
	EXPECT_EQ(Far.AttenuationShapeExtents, FVector(500.0, 0.0, 0.0));
	EXPECT_FLOAT_EQ(Far.FalloffDistance, 9000.0f);
	EXPECT_FLOAT_EQ(Far.LPFRadiusMin, 1500.0f);
	EXPECT_FLOAT_EQ(Far.LPFRadiusMax, 8000.0f);
	EXPECT_FLOAT_EQ(Far.LPFFrequencyAtMax, 1800.0f);
}
