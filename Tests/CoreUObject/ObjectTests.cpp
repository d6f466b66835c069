// The object model: construction, names and paths, default objects, casts, garbage marks and
// iteration.

#include "TestReflectedTypes.h"
#include "TestPrinting.h"

#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

TEST(ObjectModel, ConstructionRunsTheClassConstructorOnZeroedMemory)
{
	UTestObject* Object = NewObject<UTestObject>();
	ASSERT_NE(Object, nullptr);
	EXPECT_EQ(Object->GetClass(), UTestObject::StaticClass());
	EXPECT_EQ(Object->Label, TEXT("made"));
	// NeverSet has no initializer and the constructor leaves it alone, so its zero can come only
	// from memory cleared before the constructor ran.
	EXPECT_EQ(Object->NeverSet, 0) << "members without an initializer start zero";
	EXPECT_EQ(Object->GetOuter(), GetTransientPackage());
	EXPECT_EQ(Object->GetWorld(), nullptr);
	EXPECT_TRUE(IsValid(Object));
	EXPECT_TRUE(Object->IsValidLowLevel());
	// UTestPart derives straight from UObject, so returning one as a UTestObject would give a
	// pointer of the wrong type; the expected answer is null.
	EXPECT_EQ(NewObject<UTestObject>(nullptr, UTestPart::StaticClass()), nullptr) << "the class must be a T";
	EXPECT_EQ(NewObject<UTestObject>(nullptr, nullptr), nullptr);
}

TEST(ObjectModel, NamesAndPathNames)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Names"));
	EXPECT_EQ(CreatePackage(TEXT("/Game/Tests/Names")), Package);
	UTestObject* Object = NewObject<UTestObject>(Package, UTestObject::StaticClass(), TEXT("Thing"));
	EXPECT_EQ(Object->GetName(), TEXT("Thing"));
	EXPECT_EQ(Object->GetPathName(), TEXT("/Game/Tests/Names.Thing"));
	EXPECT_EQ(Object->GetFullName(), TEXT("TestObject /Game/Tests/Names.Thing"));
	ASSERT_NE(Object->Part, nullptr);
	EXPECT_EQ(Object->Part->GetPathName(), TEXT("/Game/Tests/Names.Thing:Part")) << "a subobject of a package's object";
	UTestPart* Deeper = NewObject<UTestPart>(Object->Part, UTestPart::StaticClass(), TEXT("Deeper"));
	// The colon stands once, after the object directly in the package; each deeper level is joined
	// with a dot.
	EXPECT_EQ(Deeper->GetPathName(), TEXT("/Game/Tests/Names.Thing:Part.Deeper"));
	// Given a stop object, the path begins just below it, so the package, Thing and the colon drop
	// out.
	EXPECT_EQ(Deeper->GetPathName(Object), TEXT("Part.Deeper"));
	EXPECT_EQ(Deeper->GetTypedOuter<UTestObject>(), Object);
	EXPECT_EQ(Deeper->GetOutermost(), Package);
	EXPECT_TRUE(Deeper->IsIn(Package));

	// A null outer calls for a full path; with Package as the outer, the name is looked up inside
	// it.
	EXPECT_EQ(FindObject<UTestObject>(nullptr, TEXT("/Game/Tests/Names.Thing")), Object);
	EXPECT_EQ(FindObject<UTestPart>(nullptr, TEXT("/game/tests/names.thing:part.DEEPER")), Deeper);
	EXPECT_EQ(FindObject<UTestObject>(Package, TEXT("Thing")), Object);
	EXPECT_EQ(FindObject<UTestPart>(Package, TEXT("Thing")), nullptr) << "found only with its class";
	// The quoted form with a leading class name must lead to the same object as the bare path.
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, TEXT("TestObject'/Game/Tests/Names.Thing'")), Object);

	// Asking for a taken name must neither fail nor replace the first object, which is still
	// compared below.
	UTestObject* Second = NewObject<UTestObject>(Package, UTestObject::StaticClass(), TEXT("Thing"));
	EXPECT_NE(Second->GetFName(), Object->GetFName()) << "a taken name gives a unique one";
	UTestObject* Unnamed = NewObject<UTestObject>(Package);
	EXPECT_TRUE(Unnamed->GetName().StartsWith(TEXT("TestObject_")));
	// A made-up name is the class's name with a number, and its text reads back as the same name.
	EXPECT_EQ(FName(*Unnamed->GetName()), Unnamed->GetFName());
	EXPECT_EQ(FName(*Second->GetName()), Second->GetFName());
	EXPECT_TRUE(Second->GetName().StartsWith(TEXT("Thing_")));

	EXPECT_TRUE(Second->Rename(TEXT("Moved"), GetTransientPackage()));
	EXPECT_EQ(Second->GetPathName(), TEXT("/Engine/Transient.Moved"));
	EXPECT_EQ(FindObject<UTestObject>(GetTransientPackage(), TEXT("Moved")), Second);
}

TEST(ObjectModel, DefaultObjectsAndDefaultSubobjects)
{
	UTestObject* Default = GetMutableDefault<UTestObject>();
	ASSERT_NE(Default, nullptr);
	EXPECT_EQ(UTestObject::StaticClass()->GetDefaultObject(), Default);
	EXPECT_EQ(UTestObject::StaticClass()->ClassDefaultObject, Default);
	EXPECT_TRUE(Default->HasAllFlags(RF_ClassDefaultObject | RF_ArchetypeObject | RF_Public));
	EXPECT_TRUE(Default->IsTemplate());
	EXPECT_EQ(Default->GetPathName(), TEXT("/Script/CoreUObjectTests.Default__TestObject"));
	ASSERT_NE(Default->Part, nullptr);
	// The constructor also runs for the default object, so it owns a Part of its own. That Part is
	// a template as well, while the Part of a plain object below lacks RF_ArchetypeObject.
	EXPECT_TRUE(Default->Part->HasAllFlags(RF_ArchetypeObject | RF_DefaultSubObject));

	UTestObject* Object = NewObject<UTestObject>();
	EXPECT_FALSE(Object->IsTemplate());
	EXPECT_EQ(Object->GetArchetype(), Default);
	ASSERT_NE(Object->Part, nullptr);
	EXPECT_NE(Object->Part, Default->Part) << "each object makes its own subobjects";
	EXPECT_EQ(Object->Part->GetOuter(), Object);
	EXPECT_TRUE(Object->Part->HasAnyFlags(RF_DefaultSubObject));
	EXPECT_FALSE(Object->Part->HasAnyFlags(RF_ArchetypeObject));
}

TEST(ObjectModel, CastsFollowTheClassChain)
{
	UTestObject* Object = NewObject<UTestObject>();
	UObject* AsObject = Object;
	EXPECT_EQ(Cast<UTestBaseObject>(AsObject), Object);
	EXPECT_EQ(Cast<UTestObject>(AsObject), Object);
	EXPECT_EQ(Cast<UTestPart>(AsObject), nullptr);
	EXPECT_EQ(Cast<UTestObject>(static_cast<UObject*>(nullptr)), nullptr);
	// ExactCast takes the object's own class alone; a super class such as UTestBaseObject is
	// refused, though Cast accepts it.
	EXPECT_EQ(ExactCast<UTestBaseObject>(AsObject), nullptr);
	EXPECT_EQ(ExactCast<UTestObject>(AsObject), Object);
	const UObject* Const = Object;
	const UTestObject* ConstResult = Cast<UTestObject>(Const);
	EXPECT_EQ(ConstResult, Object);
	EXPECT_EQ(CastChecked<UTestObject>(AsObject), Object);
	TObjectPtr<UObject> Pointer = AsObject;
	EXPECT_EQ(Cast<UTestObject>(Pointer), Object);
	EXPECT_TRUE(Object->IsA<UTestBaseObject>());
	EXPECT_FALSE(Object->IsA(UTestPart::StaticClass()));
	EXPECT_FALSE(Object->IsA(nullptr));
}

TEST(ObjectModel, GarbageObjectsAreInvalidAndHidden)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Garbage"));
	UTestObject* Object = NewObject<UTestObject>(Package, UTestObject::StaticClass(), TEXT("Doomed"));
	TWeakObjectPtr<UTestObject> Weak(Object);
	EXPECT_TRUE(Weak.IsValid());
	Object->MarkAsGarbage();
	EXPECT_FALSE(IsValid(Object));
	EXPECT_FALSE(Weak.IsValid());
	// Stale means that the pointer was set once and its target has gone, unlike a pointer that was
	// never set.
	EXPECT_TRUE(Weak.IsStale());
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_EQ(FindObject<UTestObject>(Package, TEXT("Doomed")), nullptr);
	// This test asks for no collection, so the marked object can still be in memory and iteration
	// itself must skip it. The loop compares addresses.
	for (TObjectIterator<UTestObject> It; It; ++It)
	{
		EXPECT_NE(*It, Object);
	}
	EXPECT_FALSE(IsValid(nullptr));

	UTestObject* Rooted = NewObject<UTestObject>();
	// Rooting comes first, because the mark must then have no effect.
	Rooted->AddToRoot();
	Rooted->MarkAsGarbage();
	EXPECT_TRUE(IsValid(Rooted)) << "root-set objects are not garbage";
	// Without this the object would stay in the root set and be kept alive for the rest of the
	// run.
	Rooted->RemoveFromRoot();
}

TEST(ObjectModel, ObjectIteratorSkipsDefaultsAndCanExcludeSubclasses)
{
	UTestObject* Object = NewObject<UTestObject>();
	UTestRemoteObject* Derived = NewObject<UTestRemoteObject>();
	// Makes sure the class default object exists, so that the loop has something to skip.
	GetMutableDefault<UTestObject>();
	int32 Found = 0;
	bool bSawDerived = false;
	for (TObjectIterator<UTestObject> It; It; ++It)
	{
		EXPECT_FALSE(It->HasAnyFlags(RF_ClassDefaultObject));
		// Objects from other tests may still be alive, so only this test's own object is counted;
		// finding it twice would fail as well.
		Found += *It == Object ? 1 : 0;
		bSawDerived |= *It == Derived;
	}
	EXPECT_EQ(Found, 1);
	EXPECT_TRUE(bSawDerived);
	// The arguments exclude default objects and turn off derived classes, so the UTestRemoteObject
	// made above must not appear.
	for (TObjectIterator<UTestObject> It(RF_ClassDefaultObject, false); It; ++It)
	{
		EXPECT_EQ(It->GetClass(), UTestObject::StaticClass());
	}
}

TEST(ObjectModel, EveryConstructorFormOfTheGeneratedBody)
{
	UTestHolder* Holder = NewObject<UTestHolder>();
	EXPECT_TRUE(Holder->bMadeWithInitializer) << "a declared initializer constructor gets the object's initializer";
	UTestLegacy* Legacy = NewObject<UTestLegacy>();
	// The flag is set in UTestHolder's constructor, which UTestLegacy reaches by passing its
	// initializer on to Super.
	EXPECT_TRUE(Legacy->bMadeWithInitializer);
	EXPECT_EQ(Legacy->Level, 3);
	EXPECT_NE(NewObject<UTestRemoteObject>()->Part, nullptr) << "a class without a constructor runs its super class's";
}

TEST(ObjectModel, DerivedStructuresInheritTheirBaseMembers)
{
	UScriptStruct* Struct = FTestRecordEx::StaticStruct();
	EXPECT_EQ(Struct->GetSuperStruct(), FTestRecord::StaticStruct());
	EXPECT_TRUE(Struct->IsChildOf(FTestRecord::StaticStruct()));
	// Name is declared in FTestRecord, so the search has to climb to the super structure; its
	// offset must then hold inside the derived record too.
	FProperty* Name = Struct->FindPropertyByName(TEXT("Name"));
	ASSERT_NE(Name, nullptr);
	FTestRecordEx Record;
	Record.Name = TEXT("base");
	Record.Weight = 2.0f;
	EXPECT_EQ(*Name->ContainerPtrToValuePtr<FString>(&Record), TEXT("base"));
	EXPECT_FLOAT_EQ(*Struct->FindPropertyByName(TEXT("Weight"))->ContainerPtrToValuePtr<float>(&Record), 2.0f);
}
