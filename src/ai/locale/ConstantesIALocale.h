#pragma once

#include <cstdint>
#include <string_view>

namespace zeltra::ia_locale
{

// The engine build downloaded; its archives' digests below belong to it.
inline constexpr std::string_view LLAMA_BUILD = "b12810";

struct Moteur {
    std::string_view fichier; // the archive's name in the release folder
    std::string_view sha256;
    int taille_mo; // shown to the user only
};

inline constexpr Moteur MOTEUR_LINUX{"llama-b12810-bin-ubuntu-x64.tar.gz",
                                     "63b94be37dcc34cb4933554d4f998e9649841b23da7ffc71d1f66d63762464d7", 16};
inline constexpr Moteur MOTEUR_WIN32{"llama-b12810-bin-win-cpu-x64.zip",
                                     "845e25154ae4051659cf7363908a663cf15f99c57f8d5157d0f38f468acf660d", 18};

// Default origins; the configuration may name others (tests point them at
// the loopback).
inline constexpr std::string_view ORIGINE_MOTEUR = "https://github.com";
inline constexpr std::string_view ORIGINE_MODELE = "https://huggingface.co";
// Appended to the engine origin, then the build tag and "/".
inline constexpr std::string_view CHEMIN_MOTEUR = "/ggml-org/llama.cpp/releases/download/";
// Appended to the model origin, then the model file's name.
inline constexpr std::string_view CHEMIN_MODELE = "/Qwen/Qwen2.5-1.5B-Instruct-GGUF/resolve/main/";

inline constexpr std::string_view MODELE_FICHIER = "qwen2.5-1.5b-instruct-q4_k_m.gguf";
inline constexpr std::string_view MODELE_SHA256 = "6a1a2eb6d15622bf3c96857206351ba97e1af16c30d7a74ee38970e434e9407e";
inline constexpr std::uint64_t MODELE_TAILLE = 1117320736; // information only

inline constexpr int PORT = 18989;

} // namespace zeltra::ia_locale
