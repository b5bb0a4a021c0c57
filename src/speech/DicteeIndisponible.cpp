#include "speech/DicteeIndisponible.h"
