#pragma once

#include "platform/http/Transport.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace zeltra
{

using Entetes = std::vector<std::pair<std::string, std::string>>;

// GET of `url` with exactly `entetes`. A 2xx answer gives (200, its JSON;
// an empty body reads as {}); a status failure gives (its code, {}). Every
// other failure reaches the caller: EchecHttp, ReponseIllisible for bytes
// that are not UTF-8, nlohmann::json::parse_error for text that is not JSON.
std::pair<long, nlohmann::ordered_json> get_json(const std::string& url, const Entetes& entetes,
                                                 std::chrono::duration<double> delai, const Transport& transport);

// POST of `corps` as JSON, "Content-Type: application/json" first, then
// `entetes` (one of the same name replaces it). Any failure of the exchange
// or of the answer becomes IAInjoignable; nothing else is thrown.
nlohmann::ordered_json post_json(const std::string& url, const Entetes& entetes, const nlohmann::ordered_json& corps,
                                 std::chrono::duration<double> delai, const Transport& transport);

// A request body as sent: members in their order, non-ASCII as UTF-8, and
// any invalid UTF-8 of the user's sentence replaced rather than refused.
std::string serialiser(const nlohmann::ordered_json& corps);

} // namespace zeltra
