#include "report/TemplateText.h"
