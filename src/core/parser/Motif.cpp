#define PCRE2_CODE_UNIT_WIDTH 8
#include "core/parser/Motif.h"

#include <pcre2.h>

#include <mutex>
#include <stdexcept>
#include <vector>

namespace zeltra
{

namespace
{

// What one thread needs to run matches: reused by every search of that
// thread, so a search allocates nothing.
class Espace
{
public:
    Espace()
        : donnees_(pcre2_match_data_create(Correspondance::groupes_max, nullptr)),
          contexte_(pcre2_match_context_create(nullptr)), pile_(pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr))
    {
        if (contexte_ && pile_)
            pcre2_jit_stack_assign(contexte_.get(), nullptr, pile_.get());
    }

    pcre2_match_data* donnees() const { return donnees_.get(); }
    pcre2_match_context* contexte() const { return contexte_.get(); }
    bool pret() const { return donnees_ && contexte_; }

private:
    struct LibereDonnees {
        void operator()(pcre2_match_data* d) const noexcept { pcre2_match_data_free(d); }
    };
    struct LibereContexte {
        void operator()(pcre2_match_context* c) const noexcept { pcre2_match_context_free(c); }
    };
    struct LiberePile {
        void operator()(pcre2_jit_stack* p) const noexcept { pcre2_jit_stack_free(p); }
    };
    std::unique_ptr<pcre2_match_data, LibereDonnees> donnees_;
    std::unique_ptr<pcre2_match_context, LibereContexte> contexte_;
    std::unique_ptr<pcre2_jit_stack, LiberePile> pile_;
};

// The spaces not in use. A search borrows one and gives it back, so once
// there are as many as searches running at once no search allocates. Not
// kept per thread: some C++ runtimes (mingw-w64's) free a thread's own
// objects before running their destructors when the thread ends.
class Reserve
{
public:
    // Null when memory runs out.
    std::unique_ptr<Espace> prendre() noexcept
    {
        try {
            {
                const std::lock_guard verrou(mutex_);
                if (!libres_.empty()) {
                    auto espace = std::move(libres_.back());
                    libres_.pop_back();
                    return espace;
                }
            }
            return std::make_unique<Espace>();
        } catch (...) {
            return nullptr;
        }
    }

    void rendre(std::unique_ptr<Espace> espace) noexcept
    {
        try {
            const std::lock_guard verrou(mutex_);
            libres_.push_back(std::move(espace));
        } catch (...) {
            // Freed instead of kept.
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Espace>> libres_;
};

// Never destroyed: a detached worker may still search while the process ends.
Reserve& reserve()
{
    static auto* const instance = new Reserve;
    return *instance;
}

// One space borrowed for the length of a search.
class Emprunt
{
public:
    Emprunt() noexcept : espace_(reserve().prendre()) {}
    ~Emprunt() { reserve().rendre(std::move(espace_)); }
    Emprunt(const Emprunt&) = delete;
    Emprunt& operator=(const Emprunt&) = delete;

    const Espace* operator->() const noexcept { return espace_.get(); }
    bool pret() const noexcept { return espace_ && espace_->pret(); }

private:
    std::unique_ptr<Espace> espace_;
};

} // namespace

void Motif::Liberation::operator()(pcre2_real_code_8* code) const noexcept
{
    pcre2_code_free(code);
}

Motif::Motif(const std::string& source)
{
    int erreur = 0;
    PCRE2_SIZE position = 0;
    code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                              PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS, &erreur, &position, nullptr));
    if (!code_) {
        std::array<PCRE2_UCHAR, 256> message{};
        pcre2_get_error_message(erreur, message.data(), message.size());
        throw std::logic_error("motif invalide à " + std::to_string(position) + " : " +
                               reinterpret_cast<const char*>(message.data()));
    }
    std::uint32_t groupes = 0;
    pcre2_pattern_info(code_.get(), PCRE2_INFO_CAPTURECOUNT, &groupes);
    if (groupes >= Correspondance::groupes_max)
        throw std::logic_error("motif avec trop de groupes : " + source);
    // Without JIT support the interpreter still gives the same results.
    jit_ = pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE) == 0;
}

std::optional<Correspondance> Motif::chercher(std::string_view sujet, std::size_t depart) const noexcept
{
    const Emprunt espace;
    if (!espace.pret() || depart > sujet.size())
        return std::nullopt;
    const auto* donnees = reinterpret_cast<PCRE2_SPTR>(sujet.data());
    const int rc =
        jit_ ? pcre2_jit_match(code_.get(), donnees, sujet.size(), depart, 0, espace->donnees(), espace->contexte())
             : pcre2_match(code_.get(), donnees, sujet.size(), depart, PCRE2_NO_UTF_CHECK, espace->donnees(),
                           espace->contexte());
    // No match, and also any resource limit reached: the parser never fails.
    if (rc <= 0)
        return std::nullopt;
    const PCRE2_SIZE* vecteur = pcre2_get_ovector_pointer(espace->donnees());
    Correspondance c;
    for (std::size_t g = 0; g < static_cast<std::size_t>(rc); ++g) {
        if (vecteur[2 * g] != PCRE2_UNSET)
            c.groupes[g] = {vecteur[2 * g], vecteur[2 * g + 1]};
    }
    return c;
}

} // namespace zeltra
