/*
 * Constructs a static mesh with nothing beyond its base class setup.
 */
#include "Engine/StaticMesh.h"

UStaticMesh::UStaticMesh(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
