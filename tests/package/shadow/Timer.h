// A user's own header named like one of the library's; see Form.h beside it.
#error "a header of the package included a user's Timer.h"
