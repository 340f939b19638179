// The script in the page's address, so that a link shares a program, and in
// local storage, so that it is still there after a reload. The address holds
// the text compressed (deflate) in URL-safe base64 after "#code=".

const STORAGE_KEY = 'tarvik.script';
const PREFIX = '#code=';

function toBase64Url(bytes) {
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  const binary = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function transform(bytes, stream) {
  const out = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(out).arrayBuffer());
}

export async function encodeScript(source) {
  const packed = await transform(new TextEncoder().encode(source), new CompressionStream('deflate-raw'));
  return PREFIX + toBase64Url(packed);
}

// The script in a page address, or null when it holds none (or a damaged one).
export async function decodeScript(hash) {
  if (!hash.startsWith(PREFIX)) return null;
  try {
    const bytes = await transform(fromBase64Url(hash.slice(PREFIX.length)), new DecompressionStream('deflate-raw'));
    return new TextDecoder().decode(bytes);
  } catch (e) {
    return null;
  }
}

export function storedScript() {
  try {
    return localStorage.getItem(STORAGE_KEY);
  } catch (e) {
    return null;  // storage refused (a private window, say)
  }
}

export function storeScript(source) {
  try {
    localStorage.setItem(STORAGE_KEY, source);
  } catch (e) {
    // storage refused or full: the address still holds the script
  }
}
