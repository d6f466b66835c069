/*
 * Converts loadouts to and from JSON and reads the default classes and streaks from the rules
 * document. ToJson and ParseLoadout use the same keys, so a key changed in one must change in the
 * other. Reading is lenient: a missing or mistyped text field keeps the value of a fresh loadout.
 */
#include "QIRNLoadout.h"

#include "QIRNJson.h"
#include "QIRNRules.h"

TSharedPtr<FJsonObject> FQIRNLoadout::ToJson() const
{
	const TSharedPtr<FJsonObject> Json = MakeShared<FJsonObject>();
	Json->SetStringField(TEXT("name"), Name);
	if (Primary.IsEmpty())
	{
		// An empty primary is written as an explicit null, while an empty lethal or tactical is
		// left out; the reader treats both as not given.
		Json->SetField(TEXT("primary"), MakeShared<FJsonValueNull>());
	}
	else
	{
		Json->SetStringField(TEXT("primary"), Primary);
	}
	Json->SetArrayField(TEXT("att"), QIRNRules::MakeJsonStringArray(Attachments));
	Json->SetStringField(TEXT("secondary"), Secondary);
	if (!Lethal.IsEmpty())
	{
		Json->SetStringField(TEXT("lethal"), Lethal);
	}
	if (!Tactical.IsEmpty())
	{
		Json->SetStringField(TEXT("tactical"), Tactical);
	}
	Json->SetArrayField(TEXT("perks"), QIRNRules::MakeJsonStringArray(Perks));
	return Json;
}

namespace QIRNRules
{
	FQIRNLoadout ParseLoadout(const TSharedPtr<FJsonObject>& Object)
	{
		FQIRNLoadout Loadout;
		if (!Object.IsValid())
		{
			return Loadout;
		}
		Loadout.Name = QIRNJson::GetString(Object, TEXT("name"), Loadout.Name);
		Loadout.Primary = QIRNJson::GetString(Object, TEXT("primary"), Loadout.Primary);
		Loadout.Secondary = QIRNJson::GetString(Object, TEXT("secondary"), Loadout.Secondary);
		Loadout.Lethal = QIRNJson::GetString(Object, TEXT("lethal"), Loadout.Lethal);
		Loadout.Tactical = QIRNJson::GetString(Object, TEXT("tactical"), Loadout.Tactical);
		Loadout.Attachments = GetStringArray(Object, TEXT("att"));
		Loadout.Perks = GetStringArray(Object, TEXT("perks"));
		return Loadout;
	}

	TArray<FQIRNLoadout> GetDefaultClasses(const FQIRNRulesData& Rules)
	{
		TArray<FQIRNLoadout> Classes;
		if (const TArray<TSharedPtr<FJsonValue>>* Elements = QIRNJson::GetArray(Rules.GetDocument(), TEXT("defaultClasses")))
		{
			for (const TSharedPtr<FJsonValue>& Element : *Elements)
			{
				const TSharedPtr<FJsonObject>* Object = nullptr;
				// An element that is not an object still adds a fresh loadout, so later classes
				// keep their index.
				Classes.Add(Element.IsValid() && Element->TryGetObject(Object) ? ParseLoadout(*Object) : FQIRNLoadout());
			}
		}
		return Classes;
	}

	TArray<FString> GetDefaultStreaks(const FQIRNRulesData& Rules)
	{
		return GetStringArray(Rules.GetDocument(), TEXT("defaultStreaks"));
	}
}
