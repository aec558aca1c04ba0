#include "com.h"
