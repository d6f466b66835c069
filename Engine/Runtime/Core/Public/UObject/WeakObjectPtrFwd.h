#pragma once

// The object system defines these; delegates name them before that definition is seen.
class UObject;
template<class T> struct TWeakObjectPtr;
