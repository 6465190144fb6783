#include "envelope/envelope_points.h"
