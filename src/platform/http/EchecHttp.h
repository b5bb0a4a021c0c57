#pragma once

#include "core/errors/ErreurZeltra.h"
#include "core/errors/MessageTraduisible.h"

#include <optional>
#include <string>
#include <utility>

namespace zeltra
{

// Why an HTTP exchange failed. `raison` is the HTTP client's own text
// (name resolution, refused connection...), empty when it has none.
class EchecHttp : public ErreurZeltra
{
public:
    enum class Genre {
        statut,        // an answer outside 2xx; `statut` holds its code
        injoignable,   // name resolution or connection failed
        delai,         // no connection or no data within the time-out
        entree_sortie, // any other failure of the exchange
    };

    EchecHttp(Genre genre, std::string raison, long statut = 0)
        : ErreurZeltra(texte(genre, raison, statut)), genre_(genre), raison_(std::move(raison)), statut_(statut)
    {
    }

    // A detail of our own: `raison` in French for the log, `detail` for the user.
    EchecHttp(Genre genre, std::string raison, MessageTraduisible detail) : EchecHttp(genre, std::move(raison))
    {
        detail_ = std::move(detail);
    }

    Genre genre() const { return genre_; }
    const std::string& raison() const { return raison_; }
    long statut() const { return statut_; }
    // Set when the detail is the program's own words rather than the client's.
    const std::optional<MessageTraduisible>& detail() const { return detail_; }

    // "http 503", "injoignable", "timeout", "io": the kind, as the log and
    // the unreachable-AI failure name it.
    std::string nom_du_genre() const
    {
        switch (genre_) {
        case Genre::statut:
            return "http " + std::to_string(statut_);
        case Genre::injoignable:
            return "injoignable";
        case Genre::delai:
            return "timeout";
        case Genre::entree_sortie:
            return "io";
        }
        return "io";
    }

private:
    static std::string texte(Genre genre, const std::string& raison, long statut)
    {
        std::string t = genre == Genre::statut        ? "HTTP " + std::to_string(statut)
                        : genre == Genre::injoignable ? std::string{"adresse injoignable"}
                        : genre == Genre::delai       ? std::string{"délai dépassé"}
                                                      : std::string{"erreur d'entrée-sortie"};
        return raison.empty() ? t : t + " : " + raison;
    }

    Genre genre_;
    std::string raison_;
    long statut_;
    std::optional<MessageTraduisible> detail_;
};

} // namespace zeltra
