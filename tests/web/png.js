// A PNG reader for the tests: 8-bit greyscale, RGB, RGBA and indexed
// pictures, not interlaced (what Chromium's screenshots and clipboard give,
// and what the program writes). Returns { width, height, rgb } with three
// bytes a pixel, top row first; throws on anything else.
'use strict';

const zlib = require('zlib');

const kSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function chunks(png) {
    if (png.length < 8 || !png.subarray(0, 8).equals(kSignature)) throw new Error('not a PNG file');
    const out = [];
    for (let at = 8; at + 8 <= png.length;) {
        const length = png.readUInt32BE(at);
        const type = png.toString('latin1', at + 4, at + 8);
        if (at + 12 + length > png.length) throw new Error(`the ${type} chunk runs past the end`);
        out.push({ type, data: png.subarray(at + 8, at + 8 + length) });
        at += 12 + length;
        if (type === 'IEND') break;
    }
    return out;
}

function paeth(a, b, c) {
    const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

function decodePng(png) {
    png = Buffer.from(png);
    const list = chunks(png);
    const head = list.find((c) => c.type === 'IHDR');
    if (!head) throw new Error('no IHDR chunk');
    const width = head.data.readUInt32BE(0), height = head.data.readUInt32BE(4);
    const depth = head.data[8], colour = head.data[9], interlace = head.data[12];
    const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colour];
    if (depth !== 8 || !channels || interlace !== 0) throw new Error(`unsupported PNG (depth ${depth}, colour ${colour})`);
    const plte = list.find((c) => c.type === 'PLTE');
    const raw = zlib.inflateSync(Buffer.concat(list.filter((c) => c.type === 'IDAT').map((c) => c.data)));
    const stride = width * channels;
    if (raw.length < height * (stride + 1)) throw new Error('the image data is short');
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? out[i - channels] : 0, b = up[i], c = i >= channels ? up[i - channels] : 0;
            const x = line[i];
            out[i] = [x, x + a, x + b, x + ((a + b) >> 1), x + paeth(a, b, c)][filter] & 0xff;
        }
    }
    const rgb = Buffer.alloc(width * height * 3);
    for (let i = 0; i < width * height; ++i) {
        const p = pixels.subarray(i * channels, (i + 1) * channels);
        if (colour === 3) {
            if (!plte || p[0] * 3 + 2 >= plte.data.length) throw new Error('an index outside the palette');
            plte.data.copy(rgb, i * 3, p[0] * 3, p[0] * 3 + 3);
        } else if (channels < 3) {
            rgb.fill(p[0], i * 3, i * 3 + 3);
        } else {
            p.copy(rgb, i * 3, 0, 3);
        }
    }
    return { width, height, rgb, indexed: colour === 3 };
}

module.exports = { decodePng };
