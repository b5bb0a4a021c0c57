#pragma once

namespace zeltra
{

// A program started without a console may lack its output streams; printing
// must never fail, so they lead nowhere instead.
void garantir_flux();

} // namespace zeltra
