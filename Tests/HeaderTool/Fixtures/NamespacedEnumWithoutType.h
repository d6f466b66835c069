/*
 * Declares a namespaced UENUM whose inner enum gives no underlying type.
 */
#pragma once
#include "NamespacedEnumWithoutType.generated.h"

UENUM()
namespace ECommit
{
enum Type
{
	Default,
	OnEnter
};
}
