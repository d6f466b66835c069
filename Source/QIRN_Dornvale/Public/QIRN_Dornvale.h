#pragma once

#include "CoreMinimal.h"

// The actor tag the listen-server rules spare when they remove the template's NPC actors.
extern const FName NAME_QIRNPuppet;
