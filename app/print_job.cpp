#include "app/print_job.h"
