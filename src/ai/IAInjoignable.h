#pragma once

#include "core/errors/ErreurZeltra.h"

#include <string>
#include <string_view>
#include <utility>

namespace zeltra
{

// A provider could not be reached or answered outside its protocol. The
// caller logs it and keeps the built-in parser's reading.
class IAInjoignable : public ErreurZeltra
{
public:
    // `genre` names the kind of failure ("timeout", "http 503", ...); `url`
    // is the address asked, `raison` the HTTP client's own text and `statut`
    // the HTTP status (0 without one), for the note to say what happened.
    explicit IAInjoignable(std::string_view genre, std::string url = {}, std::string raison = {}, long statut = 0)
        : ErreurZeltra("IA injoignable : " + std::string(genre)), genre_(genre), url_(std::move(url)),
          raison_(std::move(raison)), statut_(statut)
    {
    }

    const std::string& genre() const { return genre_; }
    const std::string& url() const { return url_; }
    const std::string& raison() const { return raison_; }
    long statut() const { return statut_; }

private:
    std::string genre_;
    std::string url_;
    std::string raison_;
    long statut_;
};

} // namespace zeltra
