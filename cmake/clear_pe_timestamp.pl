#!/usr/bin/perl
# Sets the link time in the header of each PE file named to 0 and writes the
# header checksum anew: objcopy and strip stamp the time they ran into every
# PE file they write, so that no two builds would match.
use strict;
use warnings;

for my $file (@ARGV) {
  open(my $in, '<:raw', $file) or die "$file: $!\n";
  local $/;
  my $image = <$in>;
  close($in) or die "$file: $!\n";
  die "$file: not a PE file\n" if length($image) < 0x40;
  my $pe = unpack('V', substr($image, 0x3c, 4));
  die "$file: not a PE file\n"
    if $pe + 24 + 68 > length($image) || substr($image, $pe, 4) ne "PE\0\0";
  substr($image, $pe + 8, 4) = pack('V', 0);
  my $checksum_at = $pe + 24 + 64;
  substr($image, $checksum_at, 4) = pack('V', 0);
  my $padded = length($image) % 2 ? $image . "\0" : $image;
  my $sum = 0;
  for my $word (unpack('v*', $padded)) {
    $sum += $word;
    $sum = ($sum & 0xffff) + ($sum >> 16);
  }
  $sum = ($sum + length($image)) & 0xffffffff;
  substr($image, $checksum_at, 4) = pack('V', $sum);
  open(my $out, '>:raw', $file) or die "$file: $!\n";
  print {$out} $image or die "$file: $!\n";
  close($out) or die "$file: $!\n";
}
