/*
 * Keeps a skeletal mesh's list of named sockets, adding and looking them up by a linear search.
 */
#include "Engine/SkeletalMesh.h"
#include "Engine/SkeletalMeshSocket.h"

USkeletalMesh::USkeletalMesh(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void USkeletalMesh::AddSocket(USkeletalMeshSocket* InSocket)
{
	if (!InSocket || InSocket->SocketName.IsNone())
	{
		return;
	}
	for (TObjectPtr<USkeletalMeshSocket>& Socket : Sockets)
	{
		if (Socket && Socket->SocketName == InSocket->SocketName)
		{
			// Replaced in place, so names added through here stay unique and the others keep their
			// order.
			Socket = InSocket;
			return;
		}
	}
	Sockets.Add(InSocket);
}

USkeletalMeshSocket* USkeletalMesh::FindSocket(FName InSocketName) const
{
	// Unnamed sockets are not added, so None cannot match one.
	if (InSocketName.IsNone())
	{
		return nullptr;
	}
	for (const TObjectPtr<USkeletalMeshSocket>& Socket : Sockets)
	{
		if (Socket && Socket->SocketName == InSocketName)
		{
			return Socket.Get();
		}
	}
	return nullptr;
}
