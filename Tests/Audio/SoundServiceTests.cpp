// The sound service as a game-instance subsystem and tickable object, and its reflected surface.
#include "SoundTestSupport.h"

#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "QIRNGraphics.h"
#include "UObject/UnrealType.h"

namespace
{
	// Lists the class's own fields and leaves out inherited ones, so changes in a base class do
	// not disturb the comparisons below.
	template<class FieldType>
	std::vector<FString> FieldNames(const UStruct* Class)
	{
		std::vector<FString> Names;
		for (TFieldIterator<FieldType> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			Names.push_back(It->GetName());
		}
		return Names;
	}
}

TEST(SoundServiceTest, ReflectsItsReferencesAndTheBulletHandler)
{
	const UClass* Audio = UQIRNAudio::StaticClass();
	EXPECT_EQ(Audio->GetName(), TEXT("QIRNAudio"));
	// The whole list is compared, order included, so adding, renaming or moving a reflected
	// property means updating this line.
	EXPECT_EQ(FieldNames<FProperty>(Audio), (std::vector<FString>{TEXT("Cache"), TEXT("Near"), TEXT("Far"), TEXT("Music"), TEXT("Ambience")}));
	EXPECT_EQ(FieldNames<UFunction>(Audio), std::vector<FString>{TEXT("OnBulletDestroyed")});
	const UFunction* Handler = Audio->FindFunctionByName(TEXT("OnBulletDestroyed"));
	ASSERT_NE(Handler, nullptr);
	// A reflected function's parameters are its properties, so this pins the handler's signature.
	EXPECT_EQ(FieldNames<FProperty>(Handler), std::vector<FString>{TEXT("Bullet")});
	// Component references are instanced; the attenuation presets are plain object references.
	for (const TCHAR* Name : {TEXT("Music"), TEXT("Ambience")})
	{
		EXPECT_TRUE(Audio->FindPropertyByName(Name)->HasAnyPropertyFlags(CPF_InstancedReference)) << TCHAR_TO_UTF8(Name);
	}
	EXPECT_FALSE(Audio->FindPropertyByName(TEXT("Near"))->HasAnyPropertyFlags(CPF_InstancedReference));

	const UClass* Graphics = UQIRNGraphics::StaticClass();
	EXPECT_EQ(Graphics->GetName(), TEXT("QIRNGraphics"));
	EXPECT_TRUE(FieldNames<FProperty>(Graphics).empty());
	EXPECT_TRUE(FieldNames<UFunction>(Graphics).empty());
}

TEST(SoundServiceTest, OneServicePerGameInstanceTickingAlsoWhilePaused)
{
	FWorldHarness Game(SoundGame(TEXT("L_QIRN_FPS")));
	RegisterSounds({TEXT("MX_Match")});
	UQIRNAudio* Audio = GameAudio(Game);
	ASSERT_NE(Audio, nullptr);
	EXPECT_EQ(UQIRNAudio::Get(Game.World()), Audio);
	EXPECT_EQ(UQIRNAudio::Get(Game.World()->GetFirstPlayerController()), Audio);
	// A null context gives null instead of failing, so callers must check the result.
	EXPECT_EQ(UQIRNAudio::Get(nullptr), nullptr);
	EXPECT_EQ(Audio->GetTickableTickType(), ETickableTickType::Always);
	EXPECT_TRUE(Audio->IsTickableWhenPaused());
	// The class default object is an instance too; it must stay out of ticking, or it would run
	// beside the real service.
	EXPECT_EQ(GetDefault<UQIRNAudio>()->GetTickableTickType(), ETickableTickType::Never);
	EXPECT_FALSE(GetDefault<UQIRNAudio>()->IsTickable());

	// The paused game still binds its world and mutes the music for the walkthrough.
	UGameplayStatics::SetGamePaused(Game.World(), true);
	// MX_Match was registered after the map opened, so a start in the log shows that the service
	// worked during this paused tick.
	Game.Tick();
	const TArray<FAudioLogEntry> Music = FAudioLog::GetStarted(SoundPath(TEXT("MX_Match")));
	ASSERT_FALSE(Music.IsEmpty());
	ASSERT_TRUE(Music.Last().Component.IsValid());
	QIRNTour::SetActive(true);
	Game.Tick();
	// The same component is still there at volume 0: the music is muted rather than ended, and one
	// tick is enough.
	EXPECT_FLOAT_EQ(Music.Last().Component->VolumeMultiplier, 0.0f);
}
