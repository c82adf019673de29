#version 440
// One pass of a separable Gaussian blur along `direction` (in texels of the source), with
// sigma `sigma` texels; two passes (across, then down) make the frost of glass surfaces.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 direction;    // one texel along the pass, in texture coordinates
    float sigma;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    float s = max(sigma, 0.001);
    int reach = int(min(ceil(s * 2.5), 24.0));
    vec4 sum = texture(source, qt_TexCoord0);
    float total = 1.0;
    // Pairs of taps read between texels, so the linear filter averages two at once.
    for (int i = 1; i <= reach; i += 2) {
        float w0 = exp(-float(i * i) / (2.0 * s * s));
        float w1 = exp(-float((i + 1) * (i + 1)) / (2.0 * s * s));
        float w = w0 + w1;
        float o = (float(i) * w0 + float(i + 1) * w1) / w;
        sum += (texture(source, qt_TexCoord0 + direction * o) +
                texture(source, qt_TexCoord0 - direction * o)) * w;
        total += 2.0 * w;
    }
    fragColor = sum / total * qt_Opacity;
}
