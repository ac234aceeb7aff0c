// A user's own header named like one of the library's. The package's headers are included
// as <lumo/Form.h>, so a program that puts this folder first on its include path never
// reaches this file.
#error "a header of the package included a user's Form.h"
