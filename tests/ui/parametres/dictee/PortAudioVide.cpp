// Stands for a PortAudio library that lacks its functions.
extern "C" int zm_portaudio_vide()
{
    return 0;
}
