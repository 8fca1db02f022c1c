#pragma once
// What gl4es's glext.h lacks of what the program names (it is never called in the browser: WebGL
// has no framebuffer parameters).
typedef void(GLAPIENTRY* PFNGLFRAMEBUFFERPARAMETERIPROC)(GLenum target, GLenum pname, GLint param);

// WebGL rasterises only aliased lines one pixel wide; the desktop's are smooth and, once the program
// widens them, wider. The calls that make the program's lines go through line_quads.cpp, which turns
// each line into the quads a smooth line of that width would cover.
void webLineBegin(GLenum mode);
void webLineEnd();
void webLineVertex3f(GLfloat x, GLfloat y, GLfloat z);
void webLineVertex3fv(const GLfloat* v);
void webLineColor3f(GLfloat r, GLfloat g, GLfloat b);
void webLineColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void webLineWidth(GLfloat width);
#undef glBegin
#undef glEnd
#undef glVertex3f
#undef glVertex3fv
#undef glColor3f
#undef glColor4f
#undef glLineWidth
#define glBegin webLineBegin
#define glEnd webLineEnd
#define glVertex3f webLineVertex3f
#define glVertex3fv webLineVertex3fv
#define glColor3f webLineColor3f
#define glColor4f webLineColor4f
#define glLineWidth webLineWidth
