/*
 * Talks to the secret service through blocking libsecret calls that a second thread can cancel.
 * Write, Read and Delete first ask IsAvailable, which probes the session bus once, and then hold
 * an FCallWatchdog for the length of the call. The watchdogs share bGivenUp and SpentMs: a timeout
 * or a used-up total turns IsAvailable false for the rest of the process, and further calls return
 * false at once.
 */
#include "SecretService.h"

#include "Containers/StringConv.h"
#include "Misc/App.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
	// How long the session bus has to answer the first probe, then each call, and all calls of
	// the run together.
	constexpr auto ProbeTime = std::chrono::milliseconds(1000);
	constexpr auto CallTime = std::chrono::milliseconds(2000);
	constexpr auto RunTime = std::chrono::milliseconds(5000);

	// Set once a call ran out of its time or the run's: the service is not asked again.
	std::atomic<bool> bGivenUp{false};
	std::atomic<std::chrono::milliseconds::rep> SpentMs{0};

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

	// Cancels a blocking call when it takes longer than its time, and then gives up the service;
	// also gives it up once the run's calls together have taken RunTime.
	class FCallWatchdog
	{
	public:
		// The thread starts in the initializer list. The predicate also covers a call that ends
		// before the thread begins to wait, and spurious wake-ups. A false result means Limit
		// passed first.
		explicit FCallWatchdog(std::chrono::milliseconds Limit)
			: Start(std::chrono::steady_clock::now())
			, Cancellable(g_cancellable_new())
			, Thread([this, Limit]()
			{
				std::unique_lock<std::mutex> Lock(Mutex);
				if (!Done.wait_for(Lock, Limit, [this]() { return bFinished; }))
				{
					bGivenUp = true;
					g_cancellable_cancel(Cancellable);
				}
			})
		{
		}

		~FCallWatchdog()
		{
			{
				// Changing the flag under the mutex keeps the notification from falling between
				// the thread's check and its wait.
				std::lock_guard<std::mutex> Lock(Mutex);
				bFinished = true;
			}
			Done.notify_all();
			// Join before the unref, since the thread may still be cancelling through this object.
			Thread.join();
			g_object_unref(Cancellable);
			const auto Spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start);
			// The total is checked only when a call ends. With 4900 ms spent, another call may
			// still start and use its 2000 ms, for about 6900 ms in all.
			if ((SpentMs += Spent.count()) >= RunTime.count())
			{
				bGivenUp = true;
			}
		}

		FCallWatchdog(const FCallWatchdog&) = delete;
		FCallWatchdog& operator=(const FCallWatchdog&) = delete;

		GCancellable* Get() const { return Cancellable; }

	private:
		const std::chrono::steady_clock::time_point Start;
		GCancellable* Cancellable;
		std::mutex Mutex;
		std::condition_variable Done;
		bool bFinished = false;
		// Declared last so that the mutex, condition and flag exist before the thread starts using
		// them.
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
		// One watchdog covers both connecting and asking, so together they get ProbeTime.
		FCallWatchdog Watchdog(ProbeTime);
		GError* Error = nullptr;
		GDBusConnection* Bus = g_dbus_connection_new_for_address_sync(Address,
			static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
			nullptr, Watchdog.Get(), &Error);
		if (!Bus)
		{
			g_clear_error(&Error);
			return false;
		}
		// NameHasOwner only asks whether the name is taken and does not start a service. The call
		// takes over the floating argument, while the reply has to be released here.
		GVariant* Reply = g_dbus_connection_call_sync(Bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
			"NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
			static_cast<gint>(ProbeTime.count()), Watchdog.Get(), &Error);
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
	// The probe's answer is kept for the whole process, so a service that appears later is not
	// noticed; bGivenUp is read afresh each time.
	static const bool bAnswered = Probe();
	return bAnswered && !bGivenUp;
}

FSecretService& FSecretService::Get()
{
	static FSecretService Service;
	return Service;
}

bool FSecretService::Write(const std::string& Key, const std::string& Secret)
{
	if (!IsAvailable())
	{
		return false;
	}
	FCallWatchdog Watchdog(CallTime);
	GError* Error = nullptr;
	const std::string Label = std::string(TCHAR_TO_UTF8(FApp::GetProjectName())) + " " + Key;
	// The attribute list must end with nullptr. A cancelled call returns FALSE, so the caller can
	// fall back to another backend.
	const gboolean bStored = secret_password_store_sync(GetSchema(), SECRET_COLLECTION_DEFAULT, Label.c_str(), Secret.c_str(),
		Watchdog.Get(), &Error, "key", Key.c_str(), nullptr);
	g_clear_error(&Error);
	return bStored == TRUE;
}

bool FSecretService::Read(const std::string& Key, std::string& OutSecret)
{
	if (!IsAvailable())
	{
		return false;
	}
	FCallWatchdog Watchdog(CallTime);
	GError* Error = nullptr;
	gchar* Secret = secret_password_lookup_sync(GetSchema(), Watchdog.Get(), &Error, "key", Key.c_str(), nullptr);
	g_clear_error(&Error);
	// Null stands both for no such secret and for a failed lookup.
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
	if (!IsAvailable())
	{
		return false;
	}
	FCallWatchdog Watchdog(CallTime);
	GError* Error = nullptr;
	secret_password_clear_sync(GetSchema(), Watchdog.Get(), &Error, "key", Key.c_str(), nullptr);
	// The call's own result is also FALSE when nothing matched, so the error decides: deleting a
	// missing key succeeds.
	const bool bCleared = Error == nullptr;
	g_clear_error(&Error);
	return bCleared;
}
