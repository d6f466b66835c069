#include "SecretService.h"

#include "Containers/StringConv.h"
#include "Misc/App.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
	// How long the secret service has to answer the first probe, and then each call.
	constexpr gint ProbeTimeoutMs = 1000;
	constexpr auto CallTimeLimit = std::chrono::seconds(5);

	const SecretSchema* GetSchema()
	{
		static const SecretSchema Schema = {
			"org.qirn.Dornvale.Credential",
			SECRET_SCHEMA_NONE,
			{
				{"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
				{nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
			},
		};
		return &Schema;
	}

	// Cancels a blocking libsecret call when it takes longer than CallTimeLimit.
	class FCallWatchdog
	{
	public:
		FCallWatchdog()
			: Cancellable(g_cancellable_new())
			, Thread([this]()
			{
				std::unique_lock<std::mutex> Lock(Mutex);
				if (!Done.wait_for(Lock, CallTimeLimit, [this]() { return bFinished; }))
				{
					g_cancellable_cancel(Cancellable);
				}
			})
		{
		}

		~FCallWatchdog()
		{
			{
				std::lock_guard<std::mutex> Lock(Mutex);
				bFinished = true;
			}
			Done.notify_all();
			Thread.join();
			g_object_unref(Cancellable);
		}

		GCancellable* Get() const { return Cancellable; }

	private:
		GCancellable* Cancellable;
		std::mutex Mutex;
		std::condition_variable Done;
		bool bFinished = false;
		std::thread Thread;
	};

	bool Probe()
	{
		// Without a running session bus there is nothing to ask; "autolaunch:" would start one.
		const gchar* Address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
		if (!Address || !*Address || g_str_has_prefix(Address, "autolaunch:"))
		{
			return false;
		}
		FCallWatchdog Watchdog;
		GError* Error = nullptr;
		GDBusConnection* Bus = g_dbus_connection_new_for_address_sync(Address,
			static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
			nullptr, Watchdog.Get(), &Error);
		if (!Bus)
		{
			g_clear_error(&Error);
			return false;
		}
		GVariant* Reply = g_dbus_connection_call_sync(Bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
			"NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
			ProbeTimeoutMs, Watchdog.Get(), &Error);
		gboolean bOwned = FALSE;
		if (Reply)
		{
			g_variant_get(Reply, "(b)", &bOwned);
			g_variant_unref(Reply);
		}
		g_clear_error(&Error);
		g_dbus_connection_close_sync(Bus, nullptr, nullptr);
		g_object_unref(Bus);
		return bOwned == TRUE;
	}
}

bool FSecretService::IsAvailable()
{
	static const bool bAvailable = Probe();
	return bAvailable;
}

bool FSecretService::Write(const std::string& Key, const std::string& Secret)
{
	FCallWatchdog Watchdog;
	GError* Error = nullptr;
	const std::string Label = std::string(TCHAR_TO_UTF8(FApp::GetProjectName())) + " " + Key;
	const gboolean bStored = secret_password_store_sync(GetSchema(), SECRET_COLLECTION_DEFAULT, Label.c_str(), Secret.c_str(),
		Watchdog.Get(), &Error, "key", Key.c_str(), nullptr);
	g_clear_error(&Error);
	return bStored == TRUE;
}

bool FSecretService::Read(const std::string& Key, std::string& OutSecret)
{
	FCallWatchdog Watchdog;
	GError* Error = nullptr;
	gchar* Secret = secret_password_lookup_sync(GetSchema(), Watchdog.Get(), &Error, "key", Key.c_str(), nullptr);
	g_clear_error(&Error);
	if (!Secret)
	{
		return false;
	}
	OutSecret = Secret;
	secret_password_free(Secret);
	return true;
}

bool FSecretService::Delete(const std::string& Key)
{
	FCallWatchdog Watchdog;
	GError* Error = nullptr;
	secret_password_clear_sync(GetSchema(), Watchdog.Get(), &Error, "key", Key.c_str(), nullptr);
	const bool bCleared = Error == nullptr;
	g_clear_error(&Error);
	return bCleared;
}
