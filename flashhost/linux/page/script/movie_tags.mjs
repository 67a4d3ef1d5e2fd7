// A movie's bytes as its tags are written, for the page's own reading of a
// movie before Ruffle reads it.

// A movie's bytes after its 8-byte header (signature, version, length),
// a compressed movie's inflated, as far as they inflate; null for a movie
// of another kind (or no movie).
export async function movieTags(bytes) {
  const signature = String.fromCharCode(bytes[0], bytes[1], bytes[2]);
  if (signature === "FWS") return bytes.subarray(8);
  if (signature !== "CWS") return null;
  const reader = new Blob([bytes.subarray(8)])
    .stream()
    .pipeThrough(new DecompressionStream("deflate"))
    .getReader();
  const pieces = [];
  let length = 0;
  try {
    for (let piece = await reader.read(); !piece.done; piece = await reader.read()) {
      pieces.push(piece.value);
      length += piece.value.length;
    }
  } catch (e) {
    // Bytes after the end of the compressed data: what came before is whole.
  }
  const tags = new Uint8Array(length);
  let at = 0;
  for (const piece of pieces) {
    tags.set(piece, at);
    at += piece.length;
  }
  return tags;
}
