// Regular expressions and matchers: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"
