#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Names a proxy on 127.0.0.1:Port in every variable libcurl and libwebsockets read
// (http_proxy, https_proxy, HTTPS_PROXY, all_proxy, ALL_PROXY) for its lifetime, with no_proxy
// cleared; Port 0 clears them all. The earlier values come back afterwards.
class FScopedProxyEnvironment
{
public:
	explicit FScopedProxyEnvironment(uint16_t Port)
	{
		const std::string Proxy = "http://127.0.0.1:" + std::to_string(Port);
		for (const char* Name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
		{
			const char* Old = std::getenv(Name);
			Saved.emplace_back(Name, Old ? std::optional<std::string>(Old) : std::nullopt);
			const bool bNoProxy = std::string(Name) == "no_proxy" || std::string(Name) == "NO_PROXY";
			if (bNoProxy || Port == 0)
			{
				unsetenv(Name);
			}
			else
			{
				setenv(Name, Proxy.c_str(), 1);
			}
		}
	}
	~FScopedProxyEnvironment()
	{
		for (const auto& [Name, Value] : Saved)
		{
			if (Value)
			{
				setenv(Name.c_str(), Value->c_str(), 1);
			}
			else
			{
				unsetenv(Name.c_str());
			}
		}
	}
	FScopedProxyEnvironment(const FScopedProxyEnvironment&) = delete;
	FScopedProxyEnvironment& operator=(const FScopedProxyEnvironment&) = delete;

private:
	std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};
